#include "windowmenus.h"

#include "longpastefilter.h"
#include "mainform.h"
#include "readableoffer.h"
#include "screencolourpicker.h"
#include "undokeys.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>

#include <memory>
#include <tuple>

WindowMenus::WindowMenus(QWidget *window, MainForm &form, ScreenColourPicker &picker, QPushButton *copyButton,
                         const std::array<Row, 5> &rows, LastNote lastNote)
    : QObject(window)
    , m_window(window)
    , m_form(form)
    , m_picker(picker)
    , m_copyButton(copyButton)
    , m_rows(rows)
    , m_hasNote(std::move(lastNote.exists))
    , m_showLastNote(std::move(lastNote.show))
{
    copyButton->installEventFilter(this);
    // Saving is offered wherever the focus is, as editors offer it.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), window);
    connect(save, &QShortcut::activated, this, &WindowMenus::saveIntoPage);
    for (const Row &row : rows) {
        row.codeLabel->installEventFilter(this);
        for (QLineEdit *box : row.boxes)
            box->installEventFilter(this);
        row.nameList->installEventFilter(this);
        row.nameList->lineEdit()->installEventFilter(this);
    }
}

bool WindowMenus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    const auto *request = static_cast<QContextMenuEvent *>(event);
    if (watched == m_copyButton) {
        // As a click would: the control being left takes its value first.
        if (request->reason() == QContextMenuEvent::Mouse)
            m_copyButton->setFocus(Qt::MouseFocusReason);
        showCopyMenu(request->globalPos());
        return true;
    }
    for (Attribute attribute : AllAttributes) {
        const Row &row = m_rows[IndexOf(attribute)];
        if (watched == row.codeLabel) {
            showRowMenu(attribute, request->globalPos(), nullptr);
            return true;
        }
        if (watched == row.nameList || watched == row.nameList->lineEdit()) {
            showRowMenu(attribute, request->globalPos(), row.nameList->lineEdit());
            return true;
        }
        for (QLineEdit *box : row.boxes)
            if (watched == box) {
                showRowMenu(attribute, request->globalPos(), box);
                return true;
            }
    }
    return false;
}

void WindowMenus::showCopyMenu(const QPoint &globalPosition)
{
    QMenu menu(m_window);
    menu.setObjectName(QStringLiteral("copyMenu"));
    menu.addAction(QStringLiteral("Copy as &BODY tag"), this, [this] { m_form.ClickCopy(); });
    menu.addAction(QStringLiteral("Copy as &CSS"), this, [this] { m_form.CopyCss(); });
    menu.addAction(QStringLiteral("&Paste colours"), this, [this] { pasteColours(ColourScheme::Light); });
    menu.addAction(QStringLiteral("Paste colours (&dark scheme)"), this,
                   [this] { pasteColours(ColourScheme::Dark); });
    addPageActions(&menu);
    QAction *lastNote = menu.addAction(QStringLiteral("Show the &last note"), this, m_showLastNote);
    lastNote->setObjectName(QStringLiteral("mnuLastNote"));
    lastNote->setEnabled(m_hasNote());
    menu.addSeparator();
    addUndoActions(&menu);
    menu.exec(globalPosition);
}

// What the page last opened or dropped offers: reading it again, and saving into it.
void WindowMenus::addPageActions(QMenu *menu)
{
    const bool hasPage = m_form.HasLastFile();
    // The page's own '&'s are no access keys.
    const QString page =
        hasPage
            ? QString::fromStdString(m_form.LastFileName()).replace(QLatin1Char('&'), QStringLiteral("&&"))
            : QStringLiteral("the page");
    QAction *readAgain =
        menu->addAction(QStringLiteral("Read ag&ain"), this, [this] { m_form.ReadLastFileAgain(); });
    readAgain->setObjectName(QStringLiteral("mnuReadAgain"));
    readAgain->setEnabled(hasPage);
    QAction *readDark = menu->addAction(QStringLiteral("Read a&gain in the dark scheme"), this,
                                        [this] { m_form.ReadLastFileInDarkScheme(); });
    readDark->setObjectName(QStringLiteral("mnuReadDark"));
    readDark->setEnabled(hasPage);
    QAction *save = menu->addAction(QStringLiteral("&Save into ") + page, this, &WindowMenus::saveIntoPage);
    save->setObjectName(QStringLiteral("mnuSave"));
    save->setEnabled(hasPage);
    // The window's shortcut does the saving; the item only shows the key.
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setShortcutContext(Qt::WidgetShortcut);
}

// A value still being typed is entered first, so that the page gets what the window shows.
void WindowMenus::saveIntoPage()
{
    enterTyped();
    m_form.SaveIntoLastFile();
}

// Files copied in a file manager come as addresses: the first is read as a drop reads it.
void WindowMenus::pasteColours(ColourScheme scheme)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (const QMimeData *mime = clipboard->mimeData(QClipboard::Clipboard); mime && mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        if (urls.constFirst().isLocalFile()) {
            const QString path = urls.constFirst().toLocalFile();
            return m_form.PasteFile(QFile::encodeName(path).toStdString(),
                                    QFileInfo(path).fileName().toStdString(), static_cast<int>(urls.size()),
                                    scheme);
        }
    }
    m_form.PasteColours(clipboard->text(QClipboard::Clipboard).toStdString(), scheme);
}

// A box or list offers its own edit menu first; the code label only the row's items.
void WindowMenus::showRowMenu(Attribute attribute, const QPoint &globalPosition, QLineEdit *field)
{
    std::unique_ptr<QMenu> menu(field ? field->createStandardContextMenu() : new QMenu(m_window));
    menu->setObjectName(QStringLiteral("rowMenu"));
    const auto &boxes = m_rows[IndexOf(attribute)].boxes;
    // A box's own Paste is replaced by one that keeps a long paste short.
    if (field && std::find(boxes.begin(), boxes.end(), field) != boxes.end())
        for (QAction *paste : menu->actions())
            if (paste->text().startsWith(QLineEdit::tr("&Paste"))) {
                auto *shortPaste = new QAction(paste->text(), menu.get());
                shortPaste->setEnabled(paste->isEnabled());
                connect(shortPaste, &QAction::triggered, field, [field] {
                    if (!LongPasteFilter::PasteIfLong(
                            field, QGuiApplication::clipboard()->text(QClipboard::Clipboard)))
                        field->paste();
                });
                menu->insertAction(paste, shortPaste);
                menu->removeAction(paste);
                break;
            }
    if (field)
        menu->addSeparator();
    addRowActions(menu.get(), attribute);
    menu->exec(globalPosition);
}

void WindowMenus::addRowActions(QMenu *menu, Attribute attribute)
{
    addEnteringAction(menu, QStringLiteral("Copy &hex code"), [this, attribute] {
        m_form.CopyHexCode(attribute);
    })->setObjectName(QStringLiteral("mnuCopyHex"));
    // Not "&rgb()": in a box's menu R is the box's own Redo; not g, whose descender hides
    // the underline.
    addEnteringAction(menu, QStringLiteral("Copy rg&b()"), [this, attribute] {
        m_form.CopyRgb(attribute);
    })->setObjectName(QStringLiteral("mnuCopyRgb"));
    addEnteringAction(menu, QStringLiteral("Copy hs&l()"), [this, attribute] {
        m_form.CopyHsl(attribute);
    })->setObjectName(QStringLiteral("mnuCopyHsl"));
    addEnteringAction(menu, QStringLiteral("Paste c&olour"), [this, attribute] {
        m_form.PasteColour(attribute,
                           QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString());
    })->setObjectName(QStringLiteral("mnuPasteColour"));
    menu->addSeparator();
    QAction *pick = menu->addAction(QStringLiteral("Pick from &screen"), this, [this, attribute] {
        m_form.StartPick(attribute);
        m_picker.start();
    });
    pick->setObjectName(QStringLiteral("mnuPickFromScreen"));
    // Disabled where nothing can read the screen, with the reason as its tool tip; the
    // answer may come while the menu is open.
    const auto showAvailability = [this, pick] {
        const PickerAvailability availability = m_picker.availability();
        pick->setEnabled(availability.enabled);
        pick->setToolTip(availability.reason);
    };
    showAvailability();
    connect(&m_picker, &ScreenColourPicker::availabilityChanged, pick, showAvailability);
    menu->addSeparator();
    addReadableActions(menu, attribute);
    addEnteringAction(menu, QStringLiteral("Contrast in the &note"), [this, attribute] {
        m_form.TellContrast(attribute);
    })->setObjectName(QStringLiteral("mnuTellContrast"));
    menu->setToolTipsVisible(true);
}

// Each level the row does not reach, with the colour it would take; in a box's menu M and K
// belong to no item of the box's own.
void WindowMenus::addReadableActions(QMenu *menu, Attribute attribute)
{
    for (const auto &[level, accessKeyAt, name] : {std::tuple{ReadableLevel::AA, 0, "mnuMakeReadableAA"},
                                                   std::tuple{ReadableLevel::AAA, 2, "mnuMakeReadableAAA"}}) {
        const std::optional<ReadableOffer> offer = OfferReadable(m_form, attribute, level);
        if (!offer)
            continue;
        QAction *action =
            addEnteringAction(menu, QString(offer->text).insert(accessKeyAt, QLatin1Char('&')),
                              [this, attribute, level = level] { m_form.MakeReadable(attribute, level); });
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(offer->colour.has_value());
        if (offer->colour)
            action->setIcon(SwatchIcon(*offer->colour));
    }
}

void WindowMenus::addUndoActions(QMenu *menu)
{
    // A step's name in an item: its own '&'s are no access keys.
    const auto itemText = [](const char *verb, const std::string &step) {
        if (step.empty())
            return QString::fromLatin1(verb);
        return QString::fromLatin1(verb) + QLatin1Char(' ') +
               QString::fromStdString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    const std::string undoName = m_form.UndoName();
    QAction *undo = addEnteringAction(menu, itemText("&Undo", undoName), [this] { m_form.Undo(); });
    undo->setObjectName(QStringLiteral("mnuUndo"));
    undo->setEnabled(!undoName.empty());
    const std::string redoName = m_form.RedoName();
    QAction *redo = addEnteringAction(menu, itemText("&Redo", redoName), [this] { m_form.Redo(); });
    redo->setObjectName(QStringLiteral("mnuRedo"));
    redo->setEnabled(!redoName.empty());
    // The keys UndoKeys acts on, shown beside the items; bound to the menu alone, so that
    // the window's keys still reach UndoKeys and nothing undoes twice.
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::WidgetShortcut);
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    redo->setShortcutContext(Qt::WidgetShortcut);
}

QAction *WindowMenus::addEnteringAction(QMenu *menu, const QString &text, std::function<void()> act)
{
    return menu->addAction(text, this, [this, act = std::move(act)] {
        enterTyped();
        act();
    });
}

// Only text typed since the control was last entered: the control keeps the focus, and
// leaving it later enters the same value again, which changes nothing.
void WindowMenus::enterTyped()
{
    QWidget *focused = m_window->focusWidget();
    if (!focused)
        return;
    for (Attribute attribute : AllAttributes) {
        const Row &row = m_rows[IndexOf(attribute)];
        for (Component component : AllComponents)
            if (focused == row.boxes[IndexOf(component)]) {
                if (!row.boxes[IndexOf(component)]->isModified())
                    return;
                UndoKeys::EnteredField(row.boxes[IndexOf(component)]);
                return m_form.LeaveComponentBox(attribute, component);
            }
        if (focused == row.nameList || row.nameList->isAncestorOf(focused)) {
            if (!row.nameList->lineEdit()->isModified())
                return;
            UndoKeys::EnteredField(row.nameList->lineEdit());
            return m_form.LeaveNameList(attribute);
        }
    }
}
