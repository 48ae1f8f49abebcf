// Another program trying to take the pointer and the keyboard, as a screen locker would:
// exits 0 when it could take both (and gives them back at once), 1 when either is held.
// With --hold-pointer it takes the pointer alone, says "holding" and keeps it until it is
// ended, as a program with a menu open would.
#include "replypointer.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char **argv)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("no X display\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (argc == 2 && std::strcmp(argv[1], "--hold-pointer") == 0) {
        const ReplyPointer<xcb_grab_pointer_reply_t> held(xcb_grab_pointer_reply(
            connection,
            xcb_grab_pointer(connection, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                             XCB_NONE, XCB_CURRENT_TIME),
            nullptr));
        if (!held || held->status != XCB_GRAB_STATUS_SUCCESS)
            return 1;
        std::puts("holding");
        std::fflush(stdout);
        pause();
    }
    const auto pointerCookie = xcb_grab_pointer(connection, 0, root, 0, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const auto keyboardCookie =
        xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const ReplyPointer<xcb_grab_pointer_reply_t> pointer(
        xcb_grab_pointer_reply(connection, pointerCookie, nullptr));
    const ReplyPointer<xcb_grab_keyboard_reply_t> keyboard(
        xcb_grab_keyboard_reply(connection, keyboardCookie, nullptr));
    const bool pointerFree = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    const bool keyboardFree = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_disconnect(connection);
    std::printf("pointer %s, keyboard %s\n", pointerFree ? "free" : "held", keyboardFree ? "free" : "held");
    return pointerFree && keyboardFree ? 0 : 1;
}
