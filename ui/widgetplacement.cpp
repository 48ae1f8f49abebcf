#include "widgetplacement.h"

#include "twips.h"

#include <QScreen>
#include <QWidget>

#include <cmath>

double WidgetPlacement::ScreenWidth() const
{
    return m_window->screen()->geometry().width() * TwipsPerPixel;
}

double WidgetPlacement::ScreenHeight() const
{
    return m_window->screen()->geometry().height() * TwipsPerPixel;
}

// Before the window is first mapped the window system has not told its frame; the
// frame geometry is then the window itself.
double WidgetPlacement::WindowWidth() const
{
    return m_window->frameGeometry().width() * TwipsPerPixel;
}

double WidgetPlacement::WindowHeight() const
{
    return m_window->frameGeometry().height() * TwipsPerPixel;
}

void WidgetPlacement::SetTop(double top)
{
    const QRect screen = m_window->screen()->geometry();
    m_window->move(m_window->x(), screen.top() + static_cast<int>(std::lround(top / TwipsPerPixel)));
}

void WidgetPlacement::SetLeft(double left)
{
    const QRect screen = m_window->screen()->geometry();
    m_window->move(screen.left() + static_cast<int>(std::lround(left / TwipsPerPixel)), m_window->y());
}
