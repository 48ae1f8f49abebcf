#pragma once

#include "replypointer.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

// What the X11 code of the windows shares: Qt's own connection to the X server, and
// replies freed by a smart pointer.

// Qt's connection when the program runs on X11, else null.
inline xcb_connection_t *X11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
