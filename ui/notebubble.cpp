#include "notebubble.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// Room between the window's frame and the note.
constexpr int Gap = 4;

class NoteAccessible : public QAccessibleWidget {
public:
    explicit NoteAccessible(NoteBubble *note)
        : QAccessibleWidget(note, QAccessible::AlertMessage)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const NoteBubble *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *NoteAccessibleFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("NoteBubble"))
        return nullptr;
    return new NoteAccessible(static_cast<NoteBubble *>(object));
}

} // namespace

void InstallNoteAccessibility()
{
    static const bool installed = (QAccessible::installFactory(NoteAccessibleFactory), true);
    Q_UNUSED(installed);
}

namespace {

// On X11 a tooltip is above every window of every program; a frameless tool window is kept
// above its own window only, and goes with it. Elsewhere (a Wayland popup) a tooltip
// already belongs to its window.
Qt::WindowFlags NoteWindowFlags()
{
    const Qt::WindowFlags kind = QGuiApplication::platformName() == QLatin1String("xcb")
                                     ? Qt::Tool | Qt::WindowDoesNotAcceptFocus
                                     : Qt::ToolTip;
    return kind | Qt::FramelessWindowHint;
}

} // namespace

NoteBubble::NoteBubble(QWidget *window, std::function<QRect()> fallback)
    : QFrame(window, NoteWindowFlags())
    , m_window(window)
    , m_fallback(std::move(fallback))
    , m_label(new QLabel(this))
{
    InstallNoteAccessibility();
    setObjectName(QStringLiteral("note"));
    // The keys stay with the window: the note is read, not used.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);
    m_label->setWordWrap(true);
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(m_label);
    m_lifetime.setSingleShot(true);
    m_lifetime.setInterval(LifetimeMs);
    connect(&m_lifetime, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    qApp->installEventFilter(this);
}

QString NoteBubble::text() const
{
    return m_label->text();
}

void NoteBubble::Show(const QString &text)
{
    m_label->setText(text);
    setAccessibleName(text);
    // Named after what it says, so that tools reading the window system can find it.
    setWindowTitle(text);
    hide();
    // A window not yet painted is not on screen yet: the note follows its first frame.
    m_pending = true;
    if (m_window->isVisible() && m_window->windowHandle() && m_window->windowHandle()->isExposed())
        showNow();
}

void NoteBubble::showNow()
{
    m_pending = false;
    place();
    show();
    raise();
    m_lifetime.start();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void NoteBubble::place()
{
    const auto placeOverFallback = [this] {
        const QRect inside = m_fallback();
        const int height = heightForWidth(inside.width());
        setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
    };
    // A Wayland compositor tells no program where its window stands, and some (weston) leave
    // a popup where it was asked for even past the screen's edge: only the window itself is
    // sure to be on screen there.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        placeOverFallback();
        return;
    }
    const QRect frame = m_window->frameGeometry();
    const QRect screen =
        (m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int width = std::min(frame.width(), screen.width());
    const int height = heightForWidth(width);
    int top = frame.bottom() + 1 + Gap;
    if (top + height > screen.bottom() + 1) {
        top = frame.top() - Gap - height;
        if (top < screen.top()) {
            placeOverFallback();
            return;
        }
    }
    const int left = std::clamp(frame.left(), screen.left(), screen.right() + 1 - width);
    setGeometry(left, top, width, height);
}

bool NoteBubble::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == m_window && m_pending)
            QTimer::singleShot(0, this, [this] {
                if (m_pending)
                    showNow();
            });
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        if (isVisible())
            if (auto *widget = qobject_cast<QWidget *>(watched);
                widget && (widget->window() == m_window || widget == this))
                hide();
        break;
    case QEvent::Hide:
        if (watched == m_window)
            hide();
        break;
    // The note belongs to the window: it goes where the window goes, and away with it.
    case QEvent::Move:
        if (watched == m_window && isVisible())
            place();
        break;
    case QEvent::WindowStateChange:
        if (watched == m_window && m_window->isMinimized())
            hide();
        break;
    default:
        break;
    }
    return false;
}

void NoteBubble::enterEvent(QEnterEvent *event)
{
    m_lifetime.stop();
    QFrame::enterEvent(event);
}

void NoteBubble::leaveEvent(QEvent *event)
{
    if (isVisible())
        m_lifetime.start();
    QFrame::leaveEvent(event);
}
