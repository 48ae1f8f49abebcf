#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// Asks an X11 window manager to give the window no task-bar button. Qt has no flag for
// this on a dialog, and keeps states already on the window when it maps it, so this is
// set on the native window before the first show. Does nothing on other platforms.
void RequestSkipTaskbar(QWidget *window);

// Gives a mapped window its task-bar button back, or takes it away again. A window that
// a window manager minimises against its hints needs one while it is iconic, or the user
// has no way back to it.
void ShowTaskbarButton(QWidget *window, bool show);

// Asks an X11 window manager for the frame it will put around the window, before the
// window is mapped (_NET_REQUEST_FRAME_EXTENTS). The answer is not waited for: it comes
// as _NET_FRAME_EXTENTS, which FrameExtents() reads once it has arrived.
void RequestFrameExtents(QWidget *window);

// The frame on the window's _NET_FRAME_EXTENTS, in the window's logical pixels. Empty when
// not on X11 or while the window manager has not set it.
std::optional<QMargins> FrameExtents(QWidget *window);

// Whether a native event tells that the window's _NET_FRAME_EXTENTS has changed.
bool IsFrameExtentsChange(QWidget *window, const void *xcbEvent);
