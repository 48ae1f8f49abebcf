/*
 * Builds the menu items that copy, paste, undo and redo, and passes each action on to the form.
 * Pasted and dropped texts share one path through takeText, which hands the form's answer to the
 * note callback. The items capture this object, so it has to outlive the menus it fills.
 */
#include "colourmenuitems.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

constexpr const char *AttributeNames[] = {"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};

// A step's name in an item: its own '&'s are not access keys.
QString ItemText(const char *verb, const std::string &step)
{
    if (step.empty())
        return QString::fromUtf8(verb);
    // A step named "A&B" becomes "A&&B", which the menu shows with a single '&'.
    return QString::fromUtf8(verb) + QLatin1Char(' ') +
           QString::fromStdString(step).replace(u'&', QStringLiteral("&&"));
}

} // namespace

ColourMenuItems::ColourMenuItems(MainForm &form, EnterTyped enterTyped, ShowNote showNote)
    : m_form(form)
    , m_enterTyped(std::move(enterTyped))
    , m_showNote(std::move(showNote))
{}

void ColourMenuItems::AddRowItems(QMenu *menu, Attribute attribute) const
{
    // The menu is both parent and context of the action, so the item goes with it. The typed value
    // is entered before act runs; otherwise a copy would give the old colour.
    const auto item = [this, menu](const char *text, const char *name, std::function<void()> act) {
        QAction *action = menu->addAction(QString::fromUtf8(text), menu, [this, act = std::move(act)] {
            m_enterTyped();
            act();
        });
        action->setObjectName(QString::fromLatin1(name));
    };
    item("Copy &hex code", "mnuCopyHex", [this, attribute] { m_form.CopyHexCode(attribute); });
    item("Copy r&gb()", "mnuCopyRgb", [this, attribute] { m_form.CopyRgb(attribute); });
    item("Copy hs&l()", "mnuCopyHsl", [this, attribute] { m_form.CopyHsl(attribute); });
    item("Paste c&olour", "mnuPasteColour", [this, attribute] {
        takeText(attribute, QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString(),
                 "the clipboard", std::string("Paste colour into ") + AttributeNames[IndexOf(attribute)]);
    });
}

void ColourMenuItems::AddUndoItems(QMenu *menu) const
{
    // Name and enabled state are read once, here, so a menu kept open to later steps would show
    // outdated ones.
    const std::string undoName = m_form.UndoName();
    QAction *undo = menu->addAction(ItemText("&Undo", undoName), menu, [this] {
        m_enterTyped();
        m_form.Undo();
    });
    undo->setObjectName(QStringLiteral("mnuUndo"));
    undo->setEnabled(!undoName.empty());
    const std::string redoName = m_form.RedoName();
    QAction *redo = menu->addAction(ItemText("&Redo", redoName), menu, [this] {
        m_enterTyped();
        m_form.Redo();
    });
    redo->setObjectName(QStringLiteral("mnuRedo"));
    redo->setEnabled(!redoName.empty());
}

void ColourMenuItems::TakeDroppedText(Attribute attribute, const std::string &text) const
{
    // The last two texts name the source and the undo step, such as "Drop on LINK".
    takeText(attribute, text, "the dropped text",
             std::string("Drop on ") + AttributeNames[IndexOf(attribute)]);
}

void ColourMenuItems::takeText(Attribute attribute, const std::string &text, const std::string &source,
                               const std::string &step) const
{
    m_showNote(m_form.TakeOneColour(attribute, text, source, step));
}
