#include "aboutbox.h"

#include "commandbutton.h"
#include "controlfont.h"
#include "readablecolours.h"
#include "twips.h"
#include "widgetplacement.h"
#include "windowstatekeeper.h"
#include "x11windowhints.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

namespace {

constexpr int AboutClientWidth = 4230;
constexpr int AboutClientHeight = 2730;
const QColor Grey(192, 192, 192);

struct AboutLabel {
    const char *name;
    int left, top, width, height;
    const char *text;
    bool title;
};

// clang-format off
constexpr AboutLabel Labels[] = {
    {"Label1", 2040, 240, 1935, 375, "The Colour", true},
    {"Label2", 240, 1080, 3855, 255, "Developed for use with the Tagfolio only", false},
    {"Label3", 240, 1320, 3855, 255, "Made by the Colour Forge project", false},
    {"Label4", 480, 1680, 3255, 255, "Copyright \u00A9 the Colour Forge developers", false},
    {"Label5", 2040, 600, 1935, 375, "Forge v1.0", true},
};
// clang-format on

QRect TwipsRect(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

} // namespace

AboutBox::AboutBox(QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("About the Colour Forge v1.0"));
    // Its own font, as the main window's: a window takes the application's font, which a
    // platform theme (qt6ct) may replace after start-up with one too wide for the labels.
    setFont(ControlFont());
    setWindowIcon(owner ? owner->windowIcon() : QIcon());
    setFixedSize(Px(AboutClientWidth), Px(AboutClientHeight));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, Grey);
    // The grey is fixed; the desktop's text colour may be light.
    grey.setColor(QPalette::WindowText, ReadableAgainst(Grey, grey.color(QPalette::WindowText)));
    setPalette(grey);
    setAutoFillBackground(true);

    auto *ok = m_ok = new CommandButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(TwipsRect(1560, 2040, 1215, 495));
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(TwipsRect(480, 240, 1470, 735));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QIcon(QStringLiteral(":/logo/tagfolio-logo.xpm")).pixmap(QSize(100, 42)));
    picture->setFocusPolicy(Qt::TabFocus);
    picture->setAccessibleName(QStringLiteral("Tagfolio logo"));

    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSizeF(13.5);
    titleFont.setBold(true);
    for (const AboutLabel &entry : Labels) {
        auto *label = new QLabel(QString::fromUtf8(entry.text), this);
        label->setObjectName(QString::fromLatin1(entry.name));
        label->setGeometry(TwipsRect(entry.left, entry.top, entry.width, entry.height));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        if (entry.title)
            label->setFont(titleFont);
    }

    setTabOrder(ok, picture);
    ok->setFocus();
    RequestSkipTaskbar(this);
    new WindowStateKeeper(this); // creates the native window
    // Transient for the program rather than for the main window: some window managers
    // (openbox) minimise a window's transients with it, and the window with its transients.
    windowHandle()->setTransientParent(nullptr);
    WidgetPlacement placement(this, owner);
    CentreOnScreen(placement);
    placement.KeepCentreWhenFrameIsKnown();
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Back from minimised, the box has OK focused again, as when it opened.
void AboutBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWindowStateChangeEvent *>(event)->oldState().testFlag(Qt::WindowMinimized) &&
        !isMinimized())
        m_ok->setFocus();
    QWidget::changeEvent(event);
}

void AboutBox::closeEvent(QCloseEvent *event)
{
    // The main window takes its input back with the focus where it was.
    if (QWidget *owner = parentWidget())
        owner->activateWindow();
    QWidget::closeEvent(event);
}
