#include "widgetplacement.h"

#include "twips.h"
#include "x11windowhints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

// Moves the window once when the window manager first tells its real frame, so that the
// outer frame keeps the centre it was placed at with the guessed one. Some window managers
// answer the frame request before the window is mapped; others (fluxbox) list the request
// but only set the frame when they map the window. Waiting for either at start-up would
// block the first show.
class FrameCorrection : public QObject, public QAbstractNativeEventFilter {
public:
    FrameCorrection(QWidget *window, const QMargins &guessed, const QPointF &outer)
        : QObject(window)
        , m_window(window)
        , m_guessed(guessed)
        , m_outer(outer)
    {
        QGuiApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !IsFrameExtentsChange(m_window, message))
            return false;
        if (const auto frame = FrameExtents(m_window); frame && *frame != m_guessed) {
            const QPointF centre =
                m_outer + QPointF(m_window->width() + m_guessed.left() + m_guessed.right(),
                                  m_window->height() + m_guessed.top() + m_guessed.bottom()) /
                              2;
            const QPointF client = centre -
                                   QPointF(m_window->width() + frame->left() + frame->right(),
                                           m_window->height() + frame->top() + frame->bottom()) /
                                       2 +
                                   QPointF(frame->left(), frame->top());
            m_window->setGeometry(
                QRect(QPoint(int(std::lround(client.x())), int(std::lround(client.y()))), m_window->size()));
        }
        deleteLater();
        return false;
    }

private:
    QWidget *m_window;
    QMargins m_guessed;
    QPointF m_outer;
};

} // namespace

WidgetPlacement::WidgetPlacement(QWidget *window, QWidget *owner)
    : m_window(window)
    , m_screen(owner ? owner->screen() : window->screen())
{
    window->winId();
    if (window->windowHandle()->screen() != m_screen)
        window->windowHandle()->setScreen(m_screen);
    RequestFrameExtents(window);
    if (owner)
        m_frame = FrameExtents(owner).value_or(owner->windowHandle()->frameMargins());
}

void WidgetPlacement::KeepCentreWhenFrameIsKnown()
{
    if (m_placed && QGuiApplication::platformName() == QLatin1String("xcb"))
        new FrameCorrection(m_window, m_frame, m_outer);
}

double WidgetPlacement::ScreenWidth() const
{
    return m_screen->geometry().width() * TwipsPerPixel;
}

double WidgetPlacement::ScreenHeight() const
{
    return m_screen->geometry().height() * TwipsPerPixel;
}

double WidgetPlacement::WindowWidth() const
{
    return (m_window->width() + m_frame.left() + m_frame.right()) * TwipsPerPixel;
}

double WidgetPlacement::WindowHeight() const
{
    return (m_window->height() + m_frame.top() + m_frame.bottom()) * TwipsPerPixel;
}

// The client area is placed, inside the frame whose top-left corner is asked for.
void WidgetPlacement::SetTop(double top)
{
    m_outer.setY(m_screen->geometry().top() + top / TwipsPerPixel);
    m_placed = true;
    QRect client = m_window->geometry();
    client.moveTop(int(std::lround(m_outer.y())) + m_frame.top());
    m_window->setGeometry(client);
}

void WidgetPlacement::SetLeft(double left)
{
    m_outer.setX(m_screen->geometry().left() + left / TwipsPerPixel);
    m_placed = true;
    QRect client = m_window->geometry();
    client.moveLeft(int(std::lround(m_outer.x())) + m_frame.left());
    m_window->setGeometry(client);
}
