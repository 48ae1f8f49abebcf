#include "windowmenus.h"

#include "longpastefilter.h"
#include "mainform.h"
#include "screencolourpicker.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

WindowMenus::WindowMenus(QWidget *window, MainForm &form, ScreenColourPicker &picker, QPushButton *copyButton,
                         const std::array<Row, 5> &rows)
    : QObject(window)
    , m_window(window)
    , m_form(form)
    , m_picker(picker)
    , m_copyButton(copyButton)
    , m_rows(rows)
{
    copyButton->installEventFilter(this);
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
    menu.addAction(QStringLiteral("&Paste colours"), this, [this] {
        m_form.PasteColours(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString());
    });
    menu.exec(globalPosition);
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
    menu->addAction(QStringLiteral("Copy &hex code"), this,
                    [this, attribute] { m_form.CopyHexCode(attribute); });
    menu->addAction(QStringLiteral("Copy &rgb()"), this, [this, attribute] { m_form.CopyRgb(attribute); });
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
    menu->setToolTipsVisible(true);
}
