#include "windowstatekeeper.h"

#include "x11windowhints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

WindowStateKeeper::WindowStateKeeper(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->winId();
    // A Wayland compositor that maximises a window requires its next frame at the size it
    // configured, and ends a client whose frame keeps the fixed size. There the window
    // may grow, so that it takes the state as asked and can then leave it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    connect(window->windowHandle(), &QWindow::windowStateChanged, this, &WindowStateKeeper::stateChanged);
}

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

void WindowStateKeeper::stateChanged()
{
    QWindow *handle = m_window->windowHandle();
    const Qt::WindowStates states = handle->windowStates();
    if (states & Enlarged) {
        // Once the change is complete: on Wayland a request made while the compositor's
        // configure is still being applied is measured against the old state, and lost.
        QMetaObject::invokeMethod(
            this,
            [handle] {
                if (handle->windowStates() & Enlarged)
                    handle->setWindowStates(handle->windowStates() & ~Enlarged);
            },
            Qt::QueuedConnection);
        return;
    }
    const bool iconic = states.testFlag(Qt::WindowMinimized);
    if (iconic != m_taskbarButton) {
        m_taskbarButton = iconic;
        ShowTaskbarButton(m_window, iconic);
    }
}
