#include "widgetplacement.h"

#include "twips.h"
#include "x11windowhints.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

int Pixels(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

} // namespace

WidgetPlacement::WidgetPlacement(QWidget *window)
    : m_window(window)
{
    window->winId();
    m_frame = RequestFrameExtents(window).value_or(window->windowHandle()->frameMargins());
}

double WidgetPlacement::ScreenWidth() const
{
    return m_window->screen()->geometry().width() * TwipsPerPixel;
}

double WidgetPlacement::ScreenHeight() const
{
    return m_window->screen()->geometry().height() * TwipsPerPixel;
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
    QRect client = m_window->geometry();
    client.moveTop(m_window->screen()->geometry().top() + Pixels(top) + m_frame.top());
    m_window->setGeometry(client);
}

void WidgetPlacement::SetLeft(double left)
{
    QRect client = m_window->geometry();
    client.moveLeft(m_window->screen()->geometry().left() + Pixels(left) + m_frame.left());
    m_window->setGeometry(client);
}
