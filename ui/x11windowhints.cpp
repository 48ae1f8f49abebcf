/*
 * Exchanges window-manager hints with an X11 window manager over Qt's own xcb connection, and does
 * nothing or returns an empty result when there is none. Hints travel out in two ways: written
 * straight onto the window's property before it is mapped, or sent as a client message to the root
 * window once a window manager has to act. Frame sizes come back asynchronously:
 * RequestFrameExtents asks, IsFrameExtentsChange recognises the event that announces the answer,
 * and FrameExtents then reads it. The entry points share one set of atoms, looked up on first use.
 */
#include "x11windowhints.h"

#include "xcbaccess.h"
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Atoms {
    xcb_atom_t state, skipTaskbar, requestFrameExtents, frameExtents;
};

// Every atom this file uses, interned in one round trip the first time one is needed.
const Atoms &AtomsOf(xcb_connection_t *connection)
{
    // Initialised once per process, so the connection of the first call is the one used and later
    // arguments have no effect.
    static const Atoms atoms = [connection] {
        // The order must match the fields of Atoms, which are filled by index below.
        constexpr std::array<const char *, 4> names{"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                                    "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
        std::array<xcb_intern_atom_cookie_t, names.size()> cookies;
        // All requests go out before the first reply is waited for; waiting inside this loop would
        // cost a round trip per name.
        for (std::size_t index = 0; index < names.size(); ++index)
            cookies[index] = xcb_intern_atom(
                connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])), names[index]);
        std::array<xcb_atom_t, names.size()> interned;
        for (std::size_t index = 0; index < names.size(); ++index) {
            ReplyPointer<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[index], nullptr));
            // A failed lookup becomes XCB_ATOM_NONE and stays so for the rest of the run, since
            // the set is never rebuilt.
            interned[index] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return Atoms{interned[0], interned[1], interned[2], interned[3]};
    }();
    return atoms;
}

xcb_window_t RootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_window_t NativeWindow(QWidget *window)
{
    // winId() creates the native window if there is none yet, which lets hints be set before the
    // first show.
    return static_cast<xcb_window_t>(window->winId());
}

// A request to the window manager about a window it manages, as the EWMH has them sent.
void SendToWindowManager(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                         std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::memcpy(message.data.data32, data.data(), sizeof message.data.data32);
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

void RequestSkipTaskbar(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const Atoms &atoms = AtomsOf(connection);
    if (atoms.state == XCB_ATOM_NONE || atoms.skipTaskbar == XCB_ATOM_NONE)
        return;
    // Appending keeps the states already in the property, where replacing would drop them.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, NativeWindow(window), atoms.state, XCB_ATOM_ATOM,
                        32, 1, &atoms.skipTaskbar);
    xcb_flush(connection);
}

void ShowTaskbarButton(QWidget *window, bool show)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    const Atoms &atoms = AtomsOf(connection);
    constexpr std::uint32_t Remove = 0, Add = 1, FromApplication = 1;
    // The state means "skip", so the action is inverted: showing the button removes it.
    SendToWindowManager(connection, NativeWindow(window), atoms.state,
                        {show ? Remove : Add, atoms.skipTaskbar, XCB_ATOM_NONE, FromApplication, 0});
}

void RequestFrameExtents(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return;
    // A window manager that does not know the request ignores it.
    SendToWindowManager(connection, NativeWindow(window), AtomsOf(connection).requestFrameExtents, {});
}

std::optional<QMargins> FrameExtents(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    // The length counts 32-bit units, so 4 asks for the 16 bytes checked below. Waiting for the
    // reply blocks for a round trip.
    const auto cookie = xcb_get_property(connection, 0, NativeWindow(window),
                                         AtomsOf(connection).frameExtents, XCB_ATOM_CARDINAL, 0, 4);
    ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    // The window manager counts device pixels: left, right, top, bottom.
    const qreal ratio = window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 1.0;
    const auto logical = [ratio](std::uint32_t pixels) { return int(std::lround(pixels / ratio)); };
    // QMargins takes left, top, right, bottom, hence the swapped indices: 2, 2, 60, 4 at ratio 2
    // gives QMargins(1, 30, 1, 2).
    return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
}

bool IsFrameExtentsChange(QWidget *window, const void *xcbEvent)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(xcbEvent);
    // The top bit marks events sent by another client with SendEvent; masking it leaves the plain
    // type.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(xcbEvent);
    return change->atom == AtomsOf(connection).frameExtents && change->window == NativeWindow(window);
}
