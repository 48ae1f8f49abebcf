/*
 * Serves one text as the X11 clipboard from a hidden window. The constructor looks up the atoms,
 * creates the window and names it; Run then waits for the event that naming caused, takes the
 * selection as of that event's time, and answers requests until another client takes over or the
 * connection ends. Each request goes through answer, which has convert store the data on the
 * requestor's window before the requestor is notified.
 */
#include "clipboardowner.h"

#include "replypointer.h"
#include "selectiontext.h"

#include <array>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// In the order of the Atom enum, which indexes both this array and m_atoms; a new atom needs its
// place in both.
constexpr std::array<const char *, 5> AtomNames{"CLIPBOARD", "TARGETS", "TIMESTAMP", "UTF8_STRING", "TEXT"};

xcb_window_t SelectionOwner(xcb_connection_t *connection, xcb_atom_t selection)
{
    // A failed request gives a null reply and counts as no owner.
    ReplyPointer<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

ClipboardOwner::ClipboardOwner(xcb_connection_t *connection, std::string utf8, xcb_window_t previousOwner)
    : m_connection(connection)
    , m_utf8(std::move(utf8))
    , m_previousOwner(previousOwner)
{
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
    // All requests go out before the first reply is awaited, so the five atoms cost about one
    // round trip instead of five. The 0 asks the server to create a name it does not know yet.
    for (std::size_t index = 0; index < AtomCount; ++index)
        cookies[index] = xcb_intern_atom(
            m_connection, 0, static_cast<std::uint16_t>(std::strlen(AtomNames[index])), AtomNames[index]);
    for (std::size_t index = 0; index < AtomCount; ++index) {
        ReplyPointer<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(m_connection, cookies[index], nullptr));
        m_atoms[index] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // An unmapped window to own the selection and to learn the server's time from.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // The id is chosen on the client side, so it can be used at once, without waiting for the
    // server.
    m_window = xcb_generate_id(m_connection);
    // Without this mask the server would not report the name change below, and takeOwnership would
    // wait for an event that never comes.
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, 0, m_window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    constexpr std::string_view name = "Colour Forge clipboard";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(name.size()), name.data());
    // xcb buffers requests; the flush makes sure that the server gets them.
    xcb_flush(m_connection);
}

ClipboardOwner::~ClipboardOwner()
{
    // Destroying the window also gives up the selection if the window still owns it. The
    // connection belongs to the caller and stays open.
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
}

ClipboardOwner::Outcome ClipboardOwner::Run()
{
    // A lost connection also makes takeOwnership fail, so the connection's error state tells the
    // two outcomes apart.
    if (!takeOwnership())
        return xcb_connection_has_error(m_connection) ? Outcome::DisplayClosed : Outcome::NotOurs;
    // xcb_wait_for_event returns null only once the connection has failed, which is why leaving
    // the loop means DisplayClosed.
    while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> owned(event);
        // The top bit marks events sent by another client with SendEvent; masking it off lets
        // those match their type as well.
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answer(*reinterpret_cast<const xcb_selection_request_event_t *>(event));
            break;
        case XCB_SELECTION_CLEAR:
            if (reinterpret_cast<const xcb_selection_clear_event_t *>(event)->selection == m_atoms[CLIPBOARD])
                return Outcome::Replaced;
            break;
        default:
            // Errors, such as a requestor that vanished before its reply, end nothing.
            break;
        }
    }
    return Outcome::DisplayClosed;
}

bool ClipboardOwner::takeOwnership()
{
    // The time of the property change the window's name made is the server's time now:
    // owning from that time, not CurrentTime, lets a later owner win a race (ICCCM 2.1).
    while (xcb_generic_event_t *event = xcb_wait_for_event(m_connection)) {
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> owned(event);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            m_acquired = reinterpret_cast<const xcb_property_notify_event_t *>(event)->time;
            break;
        }
    }
    // Still the initial value, so the connection ended before a property event came.
    if (m_acquired == XCB_CURRENT_TIME)
        return false;

    const xcb_window_t current = SelectionOwner(m_connection, m_atoms[CLIPBOARD]);
    // Anyone other than the expected previous owner has copied something newer, which must not be
    // displaced.
    if (current != XCB_WINDOW_NONE && current != m_previousOwner)
        return false;
    xcb_set_selection_owner(m_connection, m_window, m_atoms[CLIPBOARD], m_acquired);
    // Setting the owner has no reply, and the server ignores it if the selection has changed hands
    // at a later time. Asking again shows whether it took effect.
    return SelectionOwner(m_connection, m_atoms[CLIPBOARD]) == m_window;
}

void ClipboardOwner::answer(const xcb_selection_request_event_t &request)
{
    // A requestor without a property is from before ICCCM 2.2: the target names it.
    xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    // A request stamped before m_acquired is about a time when this window did not own the
    // selection, so it is refused; XCB_CURRENT_TIME carries no time to compare.
    const bool inTime = request.time == XCB_CURRENT_TIME || request.time >= m_acquired;
    if (request.selection != m_atoms[CLIPBOARD] || !inTime ||
        !convert(request.requestor, request.target, property))
        property = XCB_ATOM_NONE;

    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // XCB_ATOM_NONE here tells the requestor that the conversion was refused, so it does not wait
    // for data.
    notify.property = property;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    xcb_flush(m_connection);
}

// Stores the reply as a property on the requestor's window and returns true, or stores nothing and
// returns false, which answer turns into a refusal.
bool ClipboardOwner::convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
{
    if (target == m_atoms[TARGETS]) {
        // What a requestor may ask for; each entry needs a branch below that serves it.
        const std::array<xcb_atom_t, 5> targets{m_atoms[TARGETS], m_atoms[TIMESTAMP], m_atoms[UTF8_STRING],
                                                XCB_ATOM_STRING, m_atoms[TEXT]};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            targets.size(), targets.data());
        return true;
    }
    // The time of ownership, as the ICCCM asks of every selection owner.
    if (target == m_atoms[TIMESTAMP]) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &m_acquired);
        return true;
    }

    TextTarget textTarget;
    if (target == m_atoms[UTF8_STRING])
        textTarget = TextTarget::UTF8_STRING;
    else if (target == XCB_ATOM_STRING)
        textTarget = TextTarget::STRING;
    else if (target == m_atoms[TEXT])
        textTarget = TextTarget::TEXT;
    else
        return false; // MULTIPLE among them: one text has no use for it
    const SelectionText text = EncodeSelectionText(textTarget, m_utf8);

    // More than one request can carry would need the INCR protocol; a tag is far below.
    constexpr std::size_t ChangePropertyHeader = 24;
    // The limit is counted in four-byte units: 65535 units are 262140 bytes, so a text of up to
    // 262116 bytes passes beside the 24-byte header.
    const std::size_t maximum = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4;
    if (text.bytes.size() + ChangePropertyHeader > maximum)
        return false;
    // The type names the encoding really used, which for TEXT depends on the content: "é" goes out
    // as STRING, "€" as UTF8_STRING.
    const xcb_atom_t type =
        text.type == TextTarget::STRING ? xcb_atom_t(XCB_ATOM_STRING) : m_atoms[UTF8_STRING];
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                        static_cast<std::uint32_t>(text.bytes.size()), text.bytes.data());
    return true;
}
