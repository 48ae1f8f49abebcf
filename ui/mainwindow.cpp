#include "mainwindow.h"

#include "aboutbox.h"
#include "bodytag.h"
#include "commandbutton.h"
#include "focusleaverule.h"
#include "formevents.h"
#include "formlayout.h"
#include "helptopics.h"
#include "namedcolourselection.h"
#include "namelistaccessible.h"
#include "twips.h"
#include "widgetplacement.h"
#include "windowstatekeeper.h"
#include "x11windowhints.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>
#include <QTimer>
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

// Sets a colour role that the table fixes; platform and system colours stay with the
// palette, which follows the user's settings.
void ApplyColour(QWidget *widget, QPalette::ColorRole role, const ControlColour &colour)
{
    if (colour.role != ControlColour::Role::Fixed)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, FixedColour(colour));
    widget->setPalette(palette);
}

QCompleter *SpareCompleter()
{
    static QCompleter *const spare = new QCompleter(qApp);
    return spare;
}

QWidget *CreateControl(const ControlEntry &entry, QWidget *container)
{
    const QString caption = QString::fromUtf8(entry.caption);
    switch (entry.kind) {
    case ControlKind::Frame: {
        auto *frame = new QGroupBox(caption, container);
        ApplyColour(frame, QPalette::WindowText, entry.fore);
        return frame;
    }
    case ControlKind::Button:
        return new CommandButton(caption, container);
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
        ApplyColour(label, QPalette::Window, entry.back);
        return label;
    }
    case ControlKind::ComponentBox: {
        auto *box = new QLineEdit(container);
        box->setAlignment(Qt::AlignCenter);
        box->setMaxLength(std::numeric_limits<int>::max());
        ApplyColour(box, QPalette::Base, entry.back);
        ApplyColour(box, QPalette::Text, entry.fore);
        return box;
    }
    case ControlKind::NameList: {
        auto *list = new QComboBox(container);
        list->setModel(new QStringListModel(list));
        // The lists hold exactly the table: Enter adds nothing, and no completer
        // rewrites what the user types. A combo box builds a completer of its own for an
        // edit field that has none; lending the field a completer that is taken away again
        // at once spares building five at start-up.
        auto *editField = new QLineEdit(list);
        editField->setCompleter(SpareCompleter());
        list->setLineEdit(editField);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);
        list->setProperty("nameList", true);
        ApplyColour(list, QPalette::Text, entry.fore);
        return list;
    }
    case ControlKind::PreviewLabel: {
        auto *label = new QLabel(caption, container);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSize(12);
        font.setUnderline(entry.fore.role == ControlColour::Role::Fixed);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, entry.back.role == ControlColour::Role::Fixed
                                               ? FixedColour(entry.back)
                                               : palette.color(QPalette::Base));
        if (entry.fore.role == ControlColour::Role::Fixed)
            palette.setColor(QPalette::WindowText, FixedColour(entry.fore));
        else if (entry.fore.role == ControlColour::Role::SystemWindowText)
            palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
        label->setPalette(palette);
        return label;
    }
    }
    return nullptr;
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
    static const bool accessibleNameLists = (QAccessible::installFactory(NameListAccessibleFactory), true);
    Q_UNUSED(accessibleNameLists);
    setObjectName(QStringLiteral("frmMain"));
    setFont(ControlFont());
    setWindowTitle(tr("Tagfolio Colour Forge v1.0"));

    auto *menuBar = new QMenuBar(this);
    menuBar->setNativeMenuBar(false);
    QAction *about = menuBar->addAction(tr("&About"));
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
    RequestSkipTaskbar(this);
    new WindowStateKeeper(this);

    WidgetPlacement placement(this);
    LoadMainForm(placement, m_model, *this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    QHash<QString, QWidget *> byName;
    QHash<QString, QLabel *> previewLabels;
    for (const ControlEntry &entry : MainFormControls) {
        QWidget *container = entry.container ? byName.value(QString::fromLatin1(entry.container)) : m_client;
        QWidget *control = CreateControl(entry, container);
        const QString name = QString::fromLatin1(entry.name);
        control->setObjectName(name);
        control->setGeometry(Px(entry.left), Px(entry.top), Px(entry.width), Px(entry.height));
        control->setWhatsThis(HelpTopicPopup(entry.helpTopic));
        control->setAccessibleDescription(HelpTopicText(entry.helpTopic));
        control->setProperty("helpTopic", entry.helpTopic);
        if (entry.accessibleName)
            control->setAccessibleName(tr(entry.accessibleName));
        byName.insert(name, control);
        if (entry.kind == ControlKind::PreviewLabel)
            previewLabels.insert(name, static_cast<QLabel *>(control));
    }

    for (Attribute attribute : AllAttributes) {
        const AttributeControls &names = ControlsOfAttribute[IndexOf(attribute)];
        for (Component component : AllComponents)
            m_boxes[IndexOf(attribute)][IndexOf(component)] =
                static_cast<QLineEdit *>(byName.value(QString::fromLatin1(names.boxes[IndexOf(component)])));
        m_codeLabels[IndexOf(attribute)] =
            static_cast<QLabel *>(byName.value(QString::fromLatin1(names.codeLabel)));
        m_nameLists[IndexOf(attribute)] =
            static_cast<QComboBox *>(byName.value(QString::fromLatin1(names.nameList)));
    }

    auto *copy = static_cast<QPushButton *>(byName.value(QStringLiteral("cmdCopy")));
    auto *reset = static_cast<QPushButton *>(byName.value(QStringLiteral("cmdDefault")));
    auto *quit = static_cast<QPushButton *>(byName.value(QStringLiteral("cmdQuit")));
    copy->setDefault(true);
    connect(copy, &QPushButton::clicked, this, &MainWindow::copyCode);
    connect(reset, &QPushButton::clicked, this, &MainWindow::resetDefaults);
    connect(quit, &QPushButton::clicked, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    QList<QWidget *> focusable;
    for (const char *name : TabOrder) {
        QWidget *control = byName.value(QString::fromLatin1(name));
        if (!focusable.isEmpty())
            setTabOrder(focusable.last(), control);
        focusable.append(control);
    }
    new FocusLeaveRule(this, focusable, focusable.first(),
                       [this](QWidget *control) { controlLeft(control); });

    m_preview = std::make_unique<PreviewPanel>(m_client, previewLabels);
}

void MainWindow::controlLeft(QWidget *control)
{
    for (Attribute attribute : AllAttributes) {
        for (Component component : AllComponents)
            if (control == m_boxes[IndexOf(attribute)][IndexOf(component)])
                return m_model.EnterComponent(attribute, component);
        if (control == m_nameLists[IndexOf(attribute)])
            return ApplyColourName(m_model, *this, attribute);
    }
}

void MainWindow::copyCode()
{
    CopyCode(m_model, m_clipboard);
}

void MainWindow::resetDefaults()
{
    ClickResetDefaults(m_model, *this);
}

void MainWindow::showAbout()
{
    auto *box = new AboutBox(this);
    box->show();
}

void MainWindow::showFocusedHelp()
{
    QWidget *focused = focusWidget();
    if (!focused || focused->whatsThis().isEmpty())
        return;
    QWhatsThis::showText(focused->mapToGlobal(focused->rect().center()), focused->whatsThis(), focused);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The icon is not needed for the first paint: it is decoded once the window is up.
    if (!std::exchange(m_iconRequested, true))
        QTimer::singleShot(0, this, [this] {
            QIcon icon(QStringLiteral(":/icons/colourforge-32.xpm"));
            icon.addFile(QStringLiteral(":/icons/colourforge-64.xpm"));
            setWindowIcon(icon);
        });
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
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

// Entries are appended to the list in one go when it is next used: one model reset
// instead of one insertion per entry.
void MainWindow::AddColourName(Attribute attribute, const std::string &text)
{
    m_pendingNames[IndexOf(attribute)].append(QString::fromStdString(text));
}

QComboBox *MainWindow::nameList(Attribute attribute) const
{
    QComboBox *list = m_nameLists[IndexOf(attribute)];
    QStringList &pending = m_pendingNames[IndexOf(attribute)];
    if (!pending.isEmpty()) {
        auto *model = static_cast<QStringListModel *>(list->model());
        model->setStringList(model->stringList() + pending);
        pending.clear();
    }
    return list;
}

void MainWindow::SelectColourName(Attribute attribute, int index)
{
    QComboBox *list = nameList(attribute);
    list->setCurrentIndex(index);
    // The same index again still puts its text back over whatever was typed.
    list->setEditText(list->itemText(index));
}

int MainWindow::ReadNameIndex(Attribute attribute) const
{
    const QComboBox *list = nameList(attribute);
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}
