#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// Asks an X11 window manager to give the window no task-bar button. Qt has no flag for
// this on a dialog, and keeps states already on the window when it maps it, so this is
// set on the native window before the first show. Does nothing on other platforms.
void RequestSkipTaskbar(QWidget *window);

// The frame an X11 window manager will put around the window, asked for before the
// window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the window can be placed by its
// outer size. Empty when not on X11 or when the window manager does not answer.
std::optional<QMargins> RequestFrameExtents(QWidget *window);
