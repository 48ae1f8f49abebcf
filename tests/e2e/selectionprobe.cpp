// selectionprobe: asks a selection's owner for one target, as a pasting program would,
// and prints the type of the reply and its bytes in hexadecimal ("STRING 6772fc"), which
// xclip leaves out. Exits 1 when the owner refuses or does not answer within five seconds.
//   selectionprobe SELECTION TARGET
#include "replypointer.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One limit for the whole wait: events of other kinds that arrive meanwhile do not extend it.
constexpr auto AnswerTime = std::chrono::seconds(5);

// The 0 asks the server to create the atom if it is missing, so a name no program has used yet
// still gets one. A failed request gives XCB_ATOM_NONE.
xcb_atom_t Intern(xcb_connection_t *connection, const char *name)
{
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string NameOf(xcb_connection_t *connection, xcb_atom_t atom)
{
    ReplyPointer<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply)
        return "?";
    // The name in the reply has no terminating zero, so its length must be passed along.
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// The owner's answer, or nothing once the time is up.
ReplyPointer<xcb_selection_notify_event_t> AwaitNotify(xcb_connection_t *connection)
{
    const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        // Empties xcb's own queue before sleeping. An event read from the socket earlier, while a
        // reply was awaited, waits there, and poll would not wake for it.
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            // The top bit marks an event sent by another client, as a selection owner's answer is:
            // 159 & 0x7F gives 31, the plain event number.
            if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY)
                return ReplyPointer<xcb_selection_notify_event_t>(
                    reinterpret_cast<xcb_selection_notify_event_t *>(event));
            // Takes ownership, so that the unwanted event is freed before the next one is fetched.
            ReplyPointer<xcb_generic_event_t> other(event);
        }
        // The cast drops fractions, so less than a millisecond left counts as time up. The check
        // below also keeps a negative timeout, which would wait without end, away from poll.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || xcb_connection_has_error(connection))
            return nullptr;
        poll(&socket, 1, static_cast<int>(left.count()));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: selectionprobe SELECTION TARGET\n", stderr);
        return 2;
    }
    // xcb_connect gives a connection object even when it fails, so the error has to be asked for.
    // Exit code 2 sets this and wrong usage apart from an owner that does not deliver.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("no X display\n", stderr);
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window is never mapped: it is there to be the requestor and to hold the property with
    // the answer.
    xcb_create_window(connection, 0, window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t property = Intern(connection, "SELECTIONPROBE");
    xcb_convert_selection(connection, window, Intern(connection, argv[1]), Intern(connection, argv[2]),
                          property, XCB_CURRENT_TIME);
    // Waiting for events does not send buffered requests, so without the flush the owner might
    // never be asked.
    xcb_flush(connection);

    const ReplyPointer<xcb_selection_notify_event_t> notify = AwaitNotify(connection);
    int status = 1;
    // No property in the notification means a refusal, which is also what the server sends when
    // the selection has no owner. The property is deleted as it is read, and its length limit
    // counts units of four bytes.
    if (!notify)
        std::fputs("no answer\n", stderr);
    else if (notify->property == XCB_ATOM_NONE)
        std::fputs("refused\n", stderr);
    else if (ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
                 connection,
                 xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, ~0u / 4),
                 nullptr));
             reply) {
        const auto *bytes = static_cast<const unsigned char *>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        // The type is printed as the owner set it, since it may differ from the target asked for.
        std::printf("%s ", NameOf(connection, reply->type).c_str());
        for (int index = 0; index < length; ++index)
            std::printf("%02x", bytes[index]);
        std::printf("\n");
        status = 0;
    }
    xcb_disconnect(connection);
    return status;
}
