/*
 * Builds the main window from the control table and serves as the view that MainForm reads from
 * and writes to. The constructor makes the controls, then the helpers that need pointers to them,
 * and loads the form last. User actions travel from a widget to MainForm, through a click or
 * through controlLeft when a field loses the focus; results come back through the Show, Add and
 * Select methods. The widget arrays are indexed by attribute and component, while m_controls runs
 * parallel to the control table, so a row number finds both a widget and its entry.
 */
#include "mainwindow.h"

#include "aboutbox.h"
#include "codelabelaccessible.h"
#include "commandbutton.h"
#include "controlfont.h"
#include "controlpalette.h"
#include "focusleaverule.h"
#include "helptopics.h"
#include "longpastefilter.h"
#include "namelistaccessible.h"
#include "notebubble.h"
#include "pagedrop.h"
#include "sampletips.h"
#include "twips.h"
#include "undokeys.h"
#include "widgetplacement.h"
#include "windowmenus.h"
#include "windowstatekeeper.h"
#include "x11windowhints.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWhatsThis>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// CustomizeWindowHint switches off the default title bar, so each wanted part is named: title,
// system menu, close and the What's This button. Minimise and maximise are left out.
constexpr Qt::WindowFlags MainWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                            Qt::WindowContextHelpButtonHint;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QDialog(parent, MainWindowFlags)
{
    InstallNameListAccessibility();
    InstallCodeLabelAccessibility();
    setObjectName(QStringLiteral("frmMain"));
    // Set before the children are made, so that they inherit it and the menu bar's height is
    // measured with it.
    setFont(ControlFont());
    setWindowTitle(QStringLiteral("Tagfolio Colour Forge v1.0"));

    auto *menuBar = new QMenuBar(this);
    // A native menu bar would sit outside the window on some platforms, yet its height is reserved
    // inside the window below.
    menuBar->setNativeMenuBar(false);
    QAction *about = menuBar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    // Queued, so that the menu bar has given the focus back before the box takes it.
    connect(about, &QAction::triggered, this, &MainWindow::showAbout, Qt::QueuedConnection);
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, Px(ClientWidth), menuHeight);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    // The client area starts under the menu bar, so the table's coordinates count from its own top
    // left corner and need no allowance for the menu.
    m_client->setGeometry(0, menuHeight, Px(ClientWidth), Px(ClientHeight));
    buildControls();
    setFixedSize(Px(ClientWidth), menuHeight + Px(ClientHeight));

    auto *whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(whatsThis, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &MainWindow::showFocusedHelp);

    m_boxes[0][0]->setFocus();
    RequestSkipTaskbar(this);
    new WindowStateKeeper(this);

    m_screenPicker = new ScreenColourPicker(this);
    m_screenPicker->setObjectName(QStringLiteral("screenColourPicker"));

    // The form is given a reference to the placement, so the placement has to exist first.
    m_placement = std::make_unique<WidgetPlacement>(this);
    m_form = std::make_unique<MainForm>(*this, m_clipboard, *m_placement);
    connect(m_screenPicker, &ScreenColourPicker::picked, this, [this](const QColor &colour) {
        // QColor gives each part as an int from 0 to 255, so the casts lose nothing.
        m_form->TakePickedColour(Rgb{static_cast<std::uint8_t>(colour.red()),
                                     static_cast<std::uint8_t>(colour.green()),
                                     static_cast<std::uint8_t>(colour.blue())});
    });
    connect(m_screenPicker, &ScreenColourPicker::cancelled, this, [this] { m_form->CancelPick(); });
    connect(m_screenPicker, &ScreenColourPicker::failed, this,
            [this](const QString &reason) { ShowNote(reason.toStdString()); });

    std::array<WindowMenus::Row, 5> rows;
    for (Attribute attribute : AllAttributes) {
        const std::size_t index = IndexOf(attribute);
        // Stored by attribute index, the same index that the widget arrays use, so a row's label,
        // boxes and list belong together.
        rows[index] = {m_codeLabels[index], m_boxes[index], m_nameLists[index]};
    }
    auto *drop = new PageDrop(this, *m_form, rows);
    installEventFilter(drop);
    auto *undoKeys = new UndoKeys(this, *m_form);
    for (const WindowMenus::Row &row : rows) {
        // A filter sees only the events of the object it is installed on. The list's edit field is
        // a widget of its own, so it is named beside the list.
        for (QWidget *control :
             std::initializer_list<QWidget *>{row.codeLabel, row.boxes[0], row.boxes[1], row.boxes[2],
                                              row.nameList, row.nameList->lineEdit()})
            control->installEventFilter(drop);
        for (QWidget *control : std::initializer_list<QWidget *>{row.boxes[0], row.boxes[1], row.boxes[2],
                                                                 row.nameList, row.nameList->lineEdit()})
            undoKeys->Watch(control);
    }
    // m_note is made only further down. The two callbacks therefore reach it through the window
    // when they are called, instead of copying a pointer that is not yet set.
    new WindowMenus(this, *m_form, *m_screenPicker, m_copyButton, rows,
                    {[this] { return !m_lastNote.isEmpty(); }, [this] { m_note->Show(m_lastNote); }});
    auto *sampleTips = new SampleTips(this, *m_form);
    // Row numbers of the table and of m_controls match, which is how a sample's widget is paired
    // with its attribute.
    for (std::size_t row = 0; row < MainFormControls.size(); ++row)
        if (MainFormControls[row].kind == ControlKind::PreviewLabel)
            sampleTips->Watch(qobject_cast<QLabel *>(m_controls[row]), MainFormControls[row].attribute);
    // Where the window leaves the note no room beside it, it stands over the preview.
    m_note = new NoteBubble(this, [this] {
        // Starts as a null rectangle, which a union ignores, and grows to enclose the preview
        // labels: 100 by 20 at (10, 10) and 120 by 20 at (10, 40) give 120 by 50 at (10, 10). It
        // is worked out at each call because the window may have moved.
        QRect preview;
        for (std::size_t row = 0; row < MainFormControls.size(); ++row)
            if (MainFormControls[row].kind == ControlKind::PreviewLabel)
                preview |= QRect(m_controls[row]->mapToGlobal(QPoint(0, 0)), m_controls[row]->size());
        return preview;
    });
    setAcceptDrops(true);

    // Comes after the controls, the picker and the note bubble exist, since the form may call back
    // into the window from here on.
    m_form->Load();
    m_placement->KeepCentreWhenFrameIsKnown();
}

MainWindow::~MainWindow()
{
    // A list's pop-up closing as the children go would report a choice to a window whose
    // own parts are already gone.
    for (QComboBox *list : m_nameLists) {
        list->disconnect(this);
        // The edit field is a separate sender with its own connection to the window, which
        // disconnecting the list does not remove.
        list->lineEdit()->disconnect(this);
    }
}

// Makes the controls in one pass over the table, then links what needs the whole set: the Tab
// order, the focus rule and the preview. createControl does what differs by kind; what the kinds
// share, such as name, place and help, is done here.
void MainWindow::buildControls()
{
    m_noCompleter = new QCompleter(this);
    m_longPaste = new LongPasteFilter(this);
    // Only the client area is known at first; a frame fills its own slot when its row is reached.
    // A frame's row must therefore come before the rows that stand in it, or those would get a
    // null parent and become separate windows.
    std::array<QWidget *, ContainerCount> containers{m_client};
    std::array<QWidget *, FocusableControlCount> tabOrder{};
    QList<PreviewPanel::Sample> samples;
    for (std::size_t row = 0; row < MainFormControls.size(); ++row) {
        const ControlEntry &entry = MainFormControls[row];
        QWidget *control =
            createControl(entry, containers[static_cast<std::size_t>(entry.container)], samples);
        control->setObjectName(QString::fromLatin1(entry.name));
        control->setGeometry(Px(entry.left), Px(entry.top), Px(entry.width), Px(entry.height));
        if (entry.kind == ControlKind::Label)
            FitCaptionToWidth(static_cast<QLabel *>(control));
        // Its What's This text is made when first asked for (see eventFilter).
        control->installEventFilter(this);
        control->setAccessibleDescription(HelpTopicText(entry.helpTopic));
        if (entry.accessibleName)
            control->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        if (entry.kind == ControlKind::Frame)
            containers[static_cast<std::size_t>(entry.opens)] = control;
        // Positions count from one: 1 goes to slot 0 and 23 to slot 22. Each must occur exactly
        // once in the table, as a missing one leaves a null slot and a repeated one overwrites the
        // first.
        if (entry.tabPosition > 0)
            tabOrder[static_cast<std::size_t>(entry.tabPosition - 1)] = control;
        // The preview's colours are the model's.
        if (entry.kind != ControlKind::PreviewLabel)
            ApplyControlColours(control, entry);
        m_controls[row] = control;
    }

    // Chains neighbours in ascending order, 1 to 2, then 2 to 3, up to 22 to 23; each call builds
    // on the one before.
    for (std::size_t position = 1; position < tabOrder.size(); ++position)
        setTabOrder(tabOrder[position - 1], tabOrder[position]);
    new FocusLeaveRule(this, QList<QWidget *>(tabOrder.begin(), tabOrder.end()), tabOrder.front(),
                       [this](QWidget *control) { controlLeft(control); });

    // Needs the complete list of samples, which createControl fills during the loop.
    m_preview = std::make_unique<PreviewPanel>(m_client, samples);
}

// Makes the widget for one row and connects its signals. Code labels, boxes and lists are also
// stored by attribute, where the rest of the window finds them. The connections reach m_form
// through the window when they fire, because the form is made only after the controls.
QWidget *MainWindow::createControl(const ControlEntry &entry, QWidget *container,
                                   QList<PreviewPanel::Sample> &samples)
{
    const QString caption = QString::fromUtf8(entry.caption);
    // Rows without an attribute of their own carry the default BGCOLOR; only the code label, box
    // and list cases use this index.
    const std::size_t attribute = IndexOf(entry.attribute);
    switch (entry.kind) {
    case ControlKind::Frame:
        return new QGroupBox(caption, container);
    case ControlKind::Button: {
        auto *button = new CommandButton(caption, container);
        switch (entry.command) {
        case Command::CopyCode:
            // Enter in a box presses the default button without moving the focus, so the click
            // hands over typingIn's account of what is not yet entered.
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { m_form->ClickCopy(typingIn()); });
            m_copyButton = button;
            break;
        case Command::ResetDefaults:
            connect(button, &QPushButton::clicked, this, [this] { m_form->ClickResetDefaults(); });
            break;
        case Command::Quit:
            // Queued, so that the button has finished handling its click before the application is
            // told to quit.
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
        // A colour's text dropped on it is that row's colour.
        label->setAcceptDrops(true);
        MarkAsCodeLabel(label);
        m_codeLabels[attribute] = label;
        return label;
    }
    case ControlKind::ComponentBox: {
        auto *box = new QLineEdit(container);
        box->setAlignment(Qt::AlignCenter);
        // A line edit's default limit of 32767 characters would cut a long text off without a
        // word; shortening is the paste filter's work.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->installEventFilter(m_longPaste);
        m_boxes[attribute][IndexOf(entry.component)] = box;
        return box;
    }
    case ControlKind::NameList: {
        auto *list = new QComboBox(container);
        // The lists hold exactly the table: Enter adds nothing, and no completer
        // rewrites what the user types.
        auto *editField = new QLineEdit(list);
        // A combo box gives an edit field without a completer a default one. This shared, empty
        // one prevents that, and setCompleter(nullptr) below takes it off again. It belongs to the
        // window, so taking it off one field does not delete it for the next list.
        editField->setCompleter(m_noCompleter);
        list->setLineEdit(editField);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        editField->setAccessibleName(QString::fromUtf8(entry.accessibleName));
        MarkAsNameList(list);
        m_nameLists[attribute] = list;
        // Only the user's own choices and typing: the program's setting of the list resets this.
        connect(list, &QComboBox::activated, this, [this, attribute] { m_namesChosen[attribute] = true; });
        connect(editField, &QLineEdit::textEdited, this,
                [this, attribute] { m_namesChosen[attribute] = true; });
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
    // Each kind returns from its own case. A new ControlKind needs a case too, since reaching this
    // point is undefined behaviour.
    Q_UNREACHABLE();
}

void MainWindow::applyColours()
{
    for (std::size_t row = 0; row < MainFormControls.size(); ++row)
        if (MainFormControls[row].kind != ControlKind::PreviewLabel)
            ApplyControlColours(m_controls[row], MainFormControls[row]);
}

// Finds which field the control is and passes its content to the form. A button matches neither a
// box nor a list, so leaving one does nothing.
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
            m_form->LeaveNameList(attribute);
            // Cleared only after LeaveNameList, so that NameListChosen still gives the user's
            // answer while the form handles the list.
            m_namesChosen[IndexOf(attribute)] = false;
            return;
        }
    }
}

void MainWindow::showAbout()
{
    // show() returns at once, so the box must outlive this call; the window is its parent and
    // deletes it at the latest with itself.
    auto *box = new AboutBox(this);
    box->show();
}

// Compares pointers only, so it takes any object. The place found in m_controls is the row in the
// table; a widget that did not come from the table gives nullopt.
std::optional<int> MainWindow::helpTopicOf(const QObject *control) const
{
    const auto found = std::find(m_controls.begin(), m_controls.end(), control);
    if (found == m_controls.end())
        return std::nullopt;
    return MainFormControls[static_cast<std::size_t>(found - m_controls.begin())].helpTopic;
}

void MainWindow::showFocusedHelp()
{
    // Climbs from the focused widget towards the window until one comes from the table, so a part
    // inside a control gets that control's help. The window itself has no topic and ends the
    // search.
    for (QWidget *focused = focusWidget(); focused && focused != this; focused = focused->parentWidget())
        if (const std::optional<int> topic = helpTopicOf(focused)) {
            QWhatsThis::showText(focused->mapToGlobal(focused->rect().center()), HelpTopicPopup(*topic),
                                 focused);
            return;
        }
}

// The flag is exchanged for true at the first paint, so the deferred work is posted once however
// often the window repaints.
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
            // A keyboard request has no mouse position, so the menu is asked for at the control's
            // centre, given in both local and global coordinates: (19, 9) locally for a control of
            // 40 by 20.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, focused->mapToGlobal(centre));
            QApplication::sendEvent(focused, &request);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// buildControls sets the colours once, so a new palette needs them applied again. Preview labels
// are passed over and keep the page's colours.
void MainWindow::changeEvent(QEvent *event)
{
    // A desktop that switches between light and dark while the program runs.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
    QDialog::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // 48 pop-up texts with their HTML escaping cost 0.9 M instructions at start-up; a
    // control gets its text the first time What's This asks, then Qt shows it as usual.
    if (event->type() == QEvent::QueryWhatsThis || event->type() == QEvent::WhatsThis)
        if (auto *control = qobject_cast<QWidget *>(watched); control && control->whatsThis().isEmpty())
            if (const std::optional<int> topic = helpTopicOf(control))
                control->setWhatsThis(HelpTopicPopup(*topic));
    // The event is not swallowed after the text is set, so the control itself still answers it.
    return QDialog::eventFilter(watched, event);
}

bool MainWindow::TakeColoursFromFile(const QString &path, ColourScheme scheme)
{
    // The form gets the path in the system's file name encoding, for opening, and the bare name
    // separately: "/tmp/page.html" gives "page.html".
    return m_form->OpenFile(QFile::encodeName(path).toStdString(), QFileInfo(path).fileName().toStdString(),
                            scheme);
}

bool MainWindow::TakeColoursFromStandardInput(const PageFile &input)
{
    return m_form->OpenStandardInput(input);
}

void MainWindow::ShowNote(const std::string &note)
{
    // Kept after the bubble has gone, so that the menus can show the same note again.
    m_lastNote = QString::fromStdString(note);
    m_note->Show(m_lastNote);
}

// Enter presses Copy Code without leaving the box or list that has the focus: what was
// typed there since it was entered is not in the tag yet.
std::string MainWindow::typingIn() const
{
    // Gives the row and component name for a box whose text the user has edited, "the ... list"
    // for a list with a choice or typing pending, and an empty string when nothing is pending or
    // the focus is elsewhere.
    const QWidget *focused = focusWidget();
    for (Attribute attribute : AllAttributes) {
        const std::string row(AttributeName(attribute));
        for (Component component : AllComponents)
            if (focused == m_boxes[IndexOf(attribute)][IndexOf(component)])
                return m_boxes[IndexOf(attribute)][IndexOf(component)]->isModified()
                           ? row + " " + std::string(ComponentName(component))
                           : std::string();
        const QComboBox *list = m_nameLists[IndexOf(attribute)];
        if (focused && (focused == list || list->isAncestorOf(focused)))
            return m_namesChosen[IndexOf(attribute)] ? "the " + row + " list" : std::string();
    }
    return {};
}

bool MainWindow::NameListChosen(Attribute attribute) const
{
    return m_namesChosen[IndexOf(attribute)];
}

std::string MainWindow::ReadNameListText(Attribute attribute) const
{
    // The list is editable, so this is the text in its edit field, which need not be one of the
    // entries.
    return m_nameLists[IndexOf(attribute)]->currentText().toStdString();
}

std::string MainWindow::ReadComponentText(Attribute attribute, Component component) const
{
    return m_boxes[IndexOf(attribute)][IndexOf(component)]->text().toStdString();
}

void MainWindow::ShowComponentText(Attribute attribute, Component component, const std::string &text)
{
    // setText also clears the box's modified flag, so typingIn no longer counts it as being typed
    // in.
    m_boxes[IndexOf(attribute)][IndexOf(component)]->setText(QString::fromStdString(text));
}

void MainWindow::ShowCode(Attribute attribute, const std::string &code)
{
    QLabel *label = m_codeLabels[IndexOf(attribute)];
    label->setText(QString::fromStdString(code));
    // Announced after the label has its new text, so that whoever asks on hearing of it reads the
    // new code.
    AnnounceCodeChanged(label);
}

void MainWindow::ShowColour(Attribute attribute, std::int32_t colourValue)
{
    m_preview->ShowColour(attribute, colourValue);
}

void MainWindow::AddColourName(Attribute attribute, const std::string &text)
{
    // Only queued: the list itself stays unchanged until SelectColourName adds the waiting names
    // in one go.
    m_namesToAdd[IndexOf(attribute)].append(QString::fromStdString(text));
}

void MainWindow::SelectColourName(Attribute attribute, int index)
{
    QComboBox *list = m_nameLists[IndexOf(attribute)];
    // The waiting names go in first, because the index may point at one of them. The queue is then
    // emptied, so a later call does not add them twice.
    if (QStringList &names = m_namesToAdd[IndexOf(attribute)]; !names.isEmpty()) {
        list->addItems(names);
        names.clear();
    }
    list->setCurrentIndex(index);
    // The same index again still puts its text back over whatever was typed.
    list->setEditText(list->itemText(index));
    m_namesChosen[IndexOf(attribute)] = false;
}

int MainWindow::ReadNameIndex(Attribute attribute) const
{
    const QComboBox *list = m_nameLists[IndexOf(attribute)];
    // The match must be exact, case included: "red" does not find an entry "Red". The first match
    // wins, and text that is no entry gives -1.
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}
