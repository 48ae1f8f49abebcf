#include "windowstatekeeper.h"

#include "x11windowhints.h"

#include <QWidget>
#include <QWindow>

WindowStateKeeper::WindowStateKeeper(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->winId();
    connect(window->windowHandle(), &QWindow::windowStateChanged, this, &WindowStateKeeper::stateChanged);
}

void WindowStateKeeper::stateChanged()
{
    QWindow *handle = m_window->windowHandle();
    const Qt::WindowStates states = handle->windowStates();
    constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (states & Enlarged) {
        // Directly, not queued: on Wayland the request to leave the state must follow the
        // one that entered it before anything is committed.
        handle->setWindowStates(states & ~Enlarged);
        return;
    }
    const bool iconic = states.testFlag(Qt::WindowMinimized);
    if (iconic != m_taskbarButton) {
        m_taskbarButton = iconic;
        ShowTaskbarButton(m_window, iconic);
    }
}
