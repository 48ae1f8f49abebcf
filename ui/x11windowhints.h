#pragma once

class QWidget;

// Asks an X11 window manager to give the window no task-bar button. Qt has no flag for
// this on a dialog, and keeps states already on the window when it maps it, so this is
// set on the native window before the first show. Does nothing on other platforms.
void RequestSkipTaskbar(QWidget *window);
