#include "mainwindow.h"

#include "aboutbox.h"
#include "commandbutton.h"
#include "focusleaverule.h"
#include "helptopics.h"
#include "namelistaccessible.h"
#include "readablecolours.h"
#include "textconversions.h"
#include "twips.h"
#include "undokeys.h"
#include "widgetplacement.h"
#include "windowstatekeeper.h"
#include "x11windowhints.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWhatsThis>

#include <limits>
#include <utility>

namespace {

constexpr Qt::WindowFlags MainWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                            Qt::WindowContextHelpButtonHint;

QColor FixedColour(const ControlColour &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

bool IsFixed(const ControlColour &colour)
{
    return colour.role == ControlColour::Role::Fixed;
}

// The roles of a control's field and of the text on it.
std::pair<QPalette::ColorRole, QPalette::ColorRole> FieldAndText(ControlKind kind)
{
    switch (kind) {
    case ControlKind::ComponentBox:
    case ControlKind::NameList:
        return {QPalette::Base, QPalette::Text};
    default:
        return {QPalette::Window, QPalette::WindowText};
    }
}

// The table's fixed colours, and for the side the table leaves to the system the system's
// colour where it reads against the fixed one, black or white where it does not. Frame
// captions keep their hue and only need to stand out from the window.
void ApplyColours(QWidget *control, const ControlEntry &entry)
{
    const QPalette system = QApplication::palette(control);
    QPalette palette = control->palette();
    const auto [fieldRole, textRole] = FieldAndText(entry.kind);
    if (entry.kind == ControlKind::Frame) {
        if (IsFixed(entry.fore))
            palette.setColor(textRole, DistinctOn(FixedColour(entry.fore), system.color(QPalette::Window)));
    } else if (IsFixed(entry.back) && IsFixed(entry.fore)) {
        palette.setColor(fieldRole, FixedColour(entry.back));
        palette.setColor(textRole, FixedColour(entry.fore));
    } else if (IsFixed(entry.back)) {
        palette.setColor(fieldRole, FixedColour(entry.back));
        palette.setColor(textRole, ReadableAgainst(FixedColour(entry.back), system.color(textRole)));
    } else if (IsFixed(entry.fore)) {
        palette.setColor(textRole, FixedColour(entry.fore));
        palette.setColor(fieldRole, ReadableAgainst(FixedColour(entry.fore), system.color(fieldRole)));
    }
    control->setPalette(palette);
}

} // namespace

// A control font narrow enough for the row captions at their fixed widths, as the
// classic 8-point dialog font was; Liberation Sans has Arial's metrics, which run a
// little wider, hence 7.5 points.
QFont MainWindow::ControlFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7.5);
    return font;
}

MainWindow::MainWindow(QWidget *parent)
    : QDialog(parent, MainWindowFlags)
{
    InstallNameListAccessibility();
    setObjectName(QStringLiteral("frmMain"));
    setFont(ControlFont());
    setWindowTitle(QStringLiteral("Tagfolio Colour Forge v1.0"));

    auto *menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    QAction *about = menuBar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    // Queued, so that the menu bar has given the focus back before the box takes it.
    connect(about, &QAction::triggered, this, &MainWindow::showAbout, Qt::QueuedConnection);
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, Px(ClientWidth), menuHeight);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setGeometry(0, menuHeight, Px(ClientWidth), Px(ClientHeight));
    buildControls();
    setFixedSize(Px(ClientWidth), menuHeight + Px(ClientHeight));

    auto *whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(whatsThis, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &MainWindow::showFocusedHelp);

    m_boxes[0][0]->setFocus();
    setAcceptDrops(true);
    RequestSkipTaskbar(this);
    new WindowStateKeeper(this);

    m_screenPicker = new ScreenColourPicker(this);
    m_screenPicker->setObjectName(QStringLiteral("screenColourPicker"));
    connect(m_screenPicker, &ScreenColourPicker::picked, this, &MainWindow::takePickedColour);
    connect(m_screenPicker, &ScreenColourPicker::cancelled, this, [this] { m_pickingFor.reset(); });
    connect(m_screenPicker, &ScreenColourPicker::failed, this,
            [this](const QString &reason) { showNote(reason.toStdString()); });

    m_placement = std::make_unique<WidgetPlacement>(this);
    m_form = std::make_unique<MainForm>(*this, m_clipboard, *m_placement);
    m_form->Load();
    m_colourItems = std::make_unique<ColourMenuItems>(
        *m_form, [this] { enterTyped(); }, [this](const MainForm::TakenNote &note) { showTakenNote(note); });
    auto *undoKeys = new UndoKeys(this, *m_form);
    for (const auto &row : m_boxes)
        for (QLineEdit *box : row)
            undoKeys->Watch(box);
    for (QComboBox *list : m_nameLists) {
        undoKeys->Watch(list);
        undoKeys->Watch(list->lineEdit());
    }
    m_placement->KeepCentreWhenFrameIsKnown();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    m_noCompleter = new QCompleter(this);
    std::array<QWidget *, ContainerCount> containers{m_client};
    std::array<QWidget *, FocusableControlCount> tabOrder{};
    QList<PreviewPanel::Sample> samples;
    for (std::size_t row = 0; row < MainFormControls.size(); ++row) {
        const ControlEntry &entry = MainFormControls[row];
        QWidget *control =
            createControl(entry, containers[static_cast<std::size_t>(entry.container)], samples);
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(Px(entry.left), Px(entry.top), Px(entry.width), Px(entry.height));
        // Its What's This text is made when first asked for (see eventFilter).
        control->installEventFilter(this);
        control->setAccessibleDescription(HelpTopicText(entry.helpTopic));
        control->setProperty("helpTopic", entry.helpTopic);
        if (entry.accessibleName)
            control->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        if (entry.kind == ControlKind::Frame)
            containers[static_cast<std::size_t>(entry.opens)] = control;
        if (entry.tabPosition > 0)
            tabOrder[static_cast<std::size_t>(entry.tabPosition - 1)] = control;
        // The preview's colours are the model's.
        if (entry.kind != ControlKind::PreviewLabel)
            ApplyColours(control, entry);
        m_controls[row] = control;
    }

    for (std::size_t position = 1; position < tabOrder.size(); ++position)
        setTabOrder(tabOrder[position - 1], tabOrder[position]);
    new FocusLeaveRule(this, QList<QWidget *>(tabOrder.begin(), tabOrder.end()), tabOrder.front(),
                       [this](QWidget *control) { controlLeft(control); });

    m_preview = std::make_unique<PreviewPanel>(m_client, samples);
}

QWidget *MainWindow::createControl(const ControlEntry &entry, QWidget *container,
                                   QList<PreviewPanel::Sample> &samples)
{
    const QString caption = QString::fromUtf8(entry.caption);
    const std::size_t attribute = IndexOf(entry.attribute);
    switch (entry.kind) {
    case ControlKind::Frame:
        return new QGroupBox(caption, container);
    case ControlKind::Button: {
        auto *button = new CommandButton(caption, container);
        switch (entry.command) {
        case Command::CopyCode:
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { m_form->ClickCopy(); });
            button->installEventFilter(this);
            m_copyButton = button;
            break;
        case Command::ResetDefaults:
            connect(button, &QPushButton::clicked, this, [this] { m_form->ClickResetDefaults(); });
            break;
        case Command::Quit:
            connect(button, &QPushButton::clicked, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            break;
        case Command::None:
            break;
        }
        return button;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(caption, container);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return label;
    }
    case ControlKind::CodeLabel: {
        auto *label = new QLabel(container);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        label->installEventFilter(this);
        label->setAcceptDrops(true);
        m_codeLabels[attribute] = label;
        return label;
    }
    case ControlKind::ComponentBox: {
        auto *box = new QLineEdit(container);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(std::numeric_limits<int>::max());
        box->installEventFilter(this);
        m_boxes[attribute][IndexOf(entry.component)] = box;
        return box;
    }
    case ControlKind::NameList: {
        auto *list = new QComboBox(container);
        // The lists hold exactly the table: Enter adds nothing, and no completer
        // rewrites what the user types.
        auto *editField = new QLineEdit(list);
        editField->setCompleter(m_noCompleter);
        list->setLineEdit(editField);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        editField->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        editField->installEventFilter(this);
        list->installEventFilter(this);
        MarkAsNameList(list);
        m_nameLists[attribute] = list;
        return list;
    }
    case ControlKind::PreviewLabel: {
        auto *label = new QLabel(caption, container);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        QFont font = label->font();
        font.setUnderline(entry.underline);
        label->setFont(font);
        samples.append({label, entry.attribute});
        return label;
    }
    }
    Q_UNREACHABLE();
}

void MainWindow::applyColours()
{
    for (std::size_t row = 0; row < MainFormControls.size(); ++row)
        if (MainFormControls[row].kind != ControlKind::PreviewLabel)
            ApplyColours(m_controls[row], MainFormControls[row]);
}

void MainWindow::controlLeft(QWidget *control)
{
    for (Attribute attribute : AllAttributes) {
        for (Component component : AllComponents)
            if (control == m_boxes[IndexOf(attribute)][IndexOf(component)]) {
                UndoKeys::EnteredField(m_boxes[IndexOf(attribute)][IndexOf(component)]);
                return m_form->LeaveComponentBox(attribute, component);
            }
        if (control == m_nameLists[IndexOf(attribute)]) {
            UndoKeys::EnteredField(m_nameLists[IndexOf(attribute)]->lineEdit());
            const std::optional<QString> textAtTake =
                std::exchange(m_listTextAtTake[IndexOf(attribute)], std::nullopt);
            if (textAtTake && *textAtTake == m_nameLists[IndexOf(attribute)]->currentText())
                return;
            if (const std::string note = m_form->LeaveNameList(attribute); !note.empty())
                showNote(note);
            return;
        }
    }
}

// A menu acts on what the window shows: the box or list being typed in is entered first,
// as leaving it would.
void MainWindow::enterTyped()
{
    QWidget *focused = focusWidget();
    if (!focused)
        return;
    for (Attribute attribute : AllAttributes) {
        for (QLineEdit *box : m_boxes[IndexOf(attribute)])
            if (focused == box)
                return controlLeft(box);
        if (QComboBox *list = m_nameLists[IndexOf(attribute)]; focused == list || list->isAncestorOf(focused))
            return controlLeft(list);
    }
}

void MainWindow::showAbout()
{
    auto *box = new AboutBox(this);
    box->show();
}

void MainWindow::showFocusedHelp()
{
    QWidget *focused = focusWidget();
    while (focused && !focused->property("helpTopic").isValid() && focused != this)
        focused = focused->parentWidget();
    if (!focused || !focused->property("helpTopic").isValid())
        return;
    QWhatsThis::showText(focused->mapToGlobal(focused->rect().center()),
                         HelpTopicPopup(focused->property("helpTopic").toInt()), focused);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The icon is not needed for the first frame: it is decoded once that frame is on
    // screen, which happens before the event loop takes the next posted call.
    if (!std::exchange(m_iconRequested, true))
        QTimer::singleShot(0, this, [this] {
            QIcon icon(QStringLiteral(":/icons/colourforge-32.xpm"));
            icon.addFile(QStringLiteral(":/icons/colourforge-64.xpm"));
            setWindowIcon(icon);
            // Where the desktop portal does the picking, its answer is ready by the
            // time a menu shows the item.
            m_screenPicker->prepare();
        });
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    // Shift+F10 asks for the focused control's menu as the Menu key does; Qt maps only that.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        if (QWidget *focused = focusWidget()) {
            const QPoint centre = focused->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, focused->mapToGlobal(centre));
            QApplication::sendEvent(focused, &request);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    // A desktop that switches between light and dark while the program runs.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
    QDialog::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // 48 pop-up texts with their HTML escaping cost 0.9 M instructions at start-up; a
    // control gets its text the first time What's This asks, then Qt shows it as usual.
    case QEvent::QueryWhatsThis:
    case QEvent::WhatsThis:
        if (auto *control = qobject_cast<QWidget *>(watched); control && control->whatsThis().isEmpty())
            if (const QVariant topic = control->property("helpTopic"); topic.isValid())
                control->setWhatsThis(HelpTopicPopup(topic.toInt()));
        break;
    // A long paste into a box goes in short, with the same effect (ShortComponentText).
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            if (QLineEdit *box = componentBox(watched))
                return pasteIfLong(box, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection())
            if (QLineEdit *box = componentBox(watched))
                return pasteIfLong(box, QGuiApplication::clipboard()->text(QClipboard::Selection));
        break;
    case QEvent::ContextMenu: {
        const auto *request = static_cast<QContextMenuEvent *>(event);
        if (watched == m_copyButton) {
            // As a click would: the control being left takes its value first.
            if (request->reason() == QContextMenuEvent::Mouse)
                m_copyButton->setFocus(Qt::MouseFocusReason);
            showCopyMenu(request->globalPos());
            return true;
        }
        for (Attribute attribute : AllAttributes) {
            const std::size_t index = IndexOf(attribute);
            QComboBox *list = m_nameLists[index];
            if (watched == m_codeLabels[index]) {
                showRowMenu(attribute, request->globalPos(), nullptr);
                return true;
            }
            if (watched == list || watched == list->lineEdit()) {
                showRowMenu(attribute, request->globalPos(), list->lineEdit());
                return true;
            }
            for (QLineEdit *box : m_boxes[index])
                if (watched == box) {
                    showRowMenu(attribute, request->globalPos(), box);
                    return true;
                }
        }
        break;
    }
    // A file dropped on a box or a list is a page to read, not text to insert; a text
    // dropped on a code label is that row's colour.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (drag->mimeData()->hasUrls() || (codeLabelRow(watched) && drag->mimeData()->hasText())) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData()->hasUrls()) {
            drop->acceptProposedAction();
            takeDrop(drop->mimeData());
            return true;
        }
        if (const std::optional<Attribute> row = codeLabelRow(watched)) {
            drop->acceptProposedAction();
            m_colourItems->TakeDroppedText(*row, drop->mimeData()->text().toStdString());
            return true;
        }
        QLineEdit *box = componentBox(watched);
        if (!box)
            break;
        // Dropped on a box the user is not typing in, the text is entered as typing it
        // and leaving would enter it, once the box has taken it.
        if (!box->hasFocus())
            QMetaObject::invokeMethod(
                this,
                [this, box] {
                    if (!box->hasFocus())
                        controlLeft(box);
                },
                Qt::QueuedConnection);
        if (pasteIfLong(box, drop->mimeData()->text())) {
            drop->acceptProposedAction();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindow::showCopyMenu(const QPoint &globalPosition)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("copyMenu"));
    menu.addAction(QStringLiteral("Copy as &BODY tag"), this, [this] { m_form->ClickCopy(); });
    menu.addAction(QStringLiteral("Copy as &CSS"), this, [this] { m_form->CopyCss(); });
    menu.addAction(QStringLiteral("&Paste colours"), this, &MainWindow::pasteColours);
    menu.addSeparator();
    m_colourItems->AddUndoItems(&menu);
    menu.exec(globalPosition);
}

// A box or list offers its own edit menu first; the code label only the row's items.
void MainWindow::showRowMenu(Attribute attribute, const QPoint &globalPosition, QLineEdit *field)
{
    std::unique_ptr<QMenu> menu(field ? field->createStandardContextMenu() : new QMenu(this));
    menu->setObjectName(QStringLiteral("rowMenu"));
    // The box's own Paste is replaced by one that keeps a long paste short.
    if (QLineEdit *box = componentBox(field))
        for (QAction *paste : menu->actions())
            if (paste->text().startsWith(QLineEdit::tr("&Paste"))) {
                auto *shortPaste = new QAction(paste->text(), menu.get());
                shortPaste->setEnabled(paste->isEnabled());
                connect(shortPaste, &QAction::triggered, box, [this, box] {
                    if (!pasteIfLong(box, QGuiApplication::clipboard()->text(QClipboard::Clipboard)))
                        box->paste();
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

std::optional<Attribute> MainWindow::codeLabelRow(QObject *object) const
{
    for (Attribute attribute : AllAttributes)
        if (object == m_codeLabels[IndexOf(attribute)])
            return attribute;
    return std::nullopt;
}

QLineEdit *MainWindow::componentBox(QObject *object) const
{
    for (const auto &row : m_boxes)
        for (QLineEdit *box : row)
            if (object == box)
                return box;
    return nullptr;
}

// Inserts the text as the box would, when the result would be long: the result goes in
// short instead. Returns false, doing nothing, when the result is short enough for the
// box's own paste.
bool MainWindow::pasteIfLong(QLineEdit *box, const QString &text)
{
    const QString current = box->text();
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int end = box->hasSelectedText() ? box->selectionEnd() : start;
    if (static_cast<std::size_t>(current.size() - (end - start) + text.size()) <= LongestComponentText)
        return false;
    const QString result = current.left(start) + text + current.mid(end);
    box->setText(QString::fromStdString(ShortComponentText(result.toStdString())));
    return true;
}

void MainWindow::addRowActions(QMenu *menu, Attribute attribute)
{
    m_colourItems->AddRowItems(menu, attribute);
    menu->addSeparator();
    QAction *pick = menu->addAction(QStringLiteral("Pick from &screen"), this,
                                    [this, attribute] { pickFromScreen(attribute); });
    pick->setObjectName(QStringLiteral("mnuPickFromScreen"));
    // Disabled where nothing can read the screen, with the reason as its tool tip; the
    // answer may come while the menu is open.
    const auto showAvailability = [this, pick] {
        const PickerAvailability availability = m_screenPicker->availability();
        pick->setEnabled(availability.enabled);
        pick->setToolTip(availability.reason);
    };
    showAvailability();
    connect(m_screenPicker, &ScreenColourPicker::availabilityChanged, pick, showAvailability);
    menu->setToolTipsVisible(true);
}

void MainWindow::pickFromScreen(Attribute attribute)
{
    m_pickingFor = attribute;
    m_screenPicker->start();
}

// The pixel's colour takes the path a colour from a page takes; the name list keeps its text.
void MainWindow::takePickedColour(const QColor &colour)
{
    if (const std::optional<Attribute> attribute = std::exchange(m_pickingFor, std::nullopt)) {
        m_form->TakePickedColour(*attribute, Rgb{static_cast<std::uint8_t>(colour.red()),
                                                 static_cast<std::uint8_t>(colour.green()),
                                                 static_cast<std::uint8_t>(colour.blue())});
        colourTakenFromOutside(*attribute);
    }
}

void MainWindow::colourTakenFromOutside(Attribute attribute)
{
    QComboBox *list = m_nameLists[IndexOf(attribute)];
    if (focusWidget() && (focusWidget() == list || list->isAncestorOf(focusWidget())))
        m_listTextAtTake[IndexOf(attribute)] = list->currentText();
}

void MainWindow::showTakenNote(const MainForm::TakenNote &note)
{
    for (Attribute attribute : AllAttributes)
        if (note.taken[IndexOf(attribute)])
            colourTakenFromOutside(attribute);
    showNote(note.text);
}

void MainWindow::pasteColours()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    showTakenNote(m_form->TakeColours(text.toStdString(), "the clipboard", "Paste colours"));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    takeDrop(event->mimeData());
}

void MainWindow::takeDrop(const QMimeData *mime)
{
    if (mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        const QUrl url = urls.constFirst();
        if (!url.isLocalFile())
            showNote(url.toDisplayString().toStdString() + " could not be read: not a local file.");
        else
            takeColoursFromFile(url.toLocalFile(), "Drop");
        if (urls.size() > 1)
            showNote(m_lastNote.toStdString() + " Of the " + std::to_string(urls.size()) +
                     " files dropped, only the first was read.");
        return;
    }
    showTakenNote(m_form->TakeColours(mime->text().toStdString(), "the dropped text", "Drop text"));
}

bool MainWindow::TakeColoursFromFile(const QString &path)
{
    return takeColoursFromFile(path, "Open");
}

bool MainWindow::takeColoursFromFile(const QString &path, const std::string &stepVerb)
{
    const std::string shownName = QFileInfo(path).fileName().toStdString();
    const MainForm::TakenNote note = m_form->TakeColoursFromFile(QFile::encodeName(path).toStdString(),
                                                                 shownName, stepVerb + " " + shownName);
    showTakenNote(note);
    return note.tookAny;
}

// Beside the window, where it is seen without covering what changed.
void MainWindow::showNote(const std::string &note)
{
    m_lastNote = QString::fromStdString(note);
    QToolTip::showText(frameGeometry().bottomLeft() + QPoint(0, 4), m_lastNote, this);
}

std::string MainWindow::ReadComponentText(Attribute attribute, Component component) const
{
    return m_boxes[IndexOf(attribute)][IndexOf(component)]->text().toStdString();
}

void MainWindow::ShowComponentText(Attribute attribute, Component component, const std::string &text)
{
    m_boxes[IndexOf(attribute)][IndexOf(component)]->setText(QString::fromStdString(text));
}

void MainWindow::ShowCode(Attribute attribute, const std::string &code)
{
    m_codeLabels[IndexOf(attribute)]->setText(QString::fromStdString(code));
}

void MainWindow::ShowColour(Attribute attribute, std::int32_t colourValue)
{
    m_preview->ShowColour(attribute, colourValue);
}

void MainWindow::AddColourName(Attribute attribute, const std::string &text)
{
    m_namesToAdd[IndexOf(attribute)].append(QString::fromStdString(text));
}

void MainWindow::SelectColourName(Attribute attribute, int index)
{
    QComboBox *list = m_nameLists[IndexOf(attribute)];
    if (QStringList &names = m_namesToAdd[IndexOf(attribute)]; !names.isEmpty()) {
        list->addItems(names);
        names.clear();
    }
    list->setCurrentIndex(index);
    // The same index again still puts its text back over whatever was typed.
    list->setEditText(list->itemText(index));
}

std::string MainWindow::ReadNameText(Attribute attribute) const
{
    return m_nameLists[IndexOf(attribute)]->currentText().toStdString();
}

int MainWindow::ReadNameIndex(Attribute attribute) const
{
    const QComboBox *list = m_nameLists[IndexOf(attribute)];
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}
