#pragma once

#include <QObject>

class QWidget;

// Keeps a fixed-size window usable whatever its window manager does to it.
// - Maximised or full screen, it would only show its controls in a corner of an empty
//   screen: it takes its normal state back at once. This also undoes the maximise
//   button that Qt's own title bar draws on Wayland whatever the window's flags.
// - Minimised, though it asks for no minimise button, a window without a task-bar button
//   could not be found again: it has one while it is iconic, and loses it when restored.
class WindowStateKeeper : public QObject {
public:
    // The window is created natively if it is not yet; the keeper is its child.
    explicit WindowStateKeeper(QWidget *window);

private:
    void stateChanged();

    QWidget *m_window;
    bool m_taskbarButton = false;
};
