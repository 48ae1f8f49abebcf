/*
 * Lets the user pick a colour from any point of the X11 root window by holding the pointer and the
 * keyboard until a choice is made. A pick runs through the stages Grabbing, Picking and, when a
 * mouse button ended it, AwaitingRelease, and then goes back to Idle. What one pick needs lives in
 * a Session that start() creates and release() destroys; X events reach it through Qt's native
 * event filter. Every way a started pick can end, other than program exit or destruction, goes
 * through finish(), which releases everything first and announces the outcome afterwards.
 */
#include "x11colourpicker.h"

#include "colourloupe.h"
#include "xcbaccess.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// Takes the first root the server lists; the grabs, the pixel reads and the event checks all refer
// to this one root window.
xcb_screen_t *FirstScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// A menu closing releases its grab only as it goes; a grab asked for before then fails.
constexpr int GrabAttempts = 25;
// The first attempt is made at once and the other 24 follow a wait each, so a pick gives up after
// about 24 * 20 = 480 ms.
constexpr int GrabRetryMs = 20;

// From the cursor font.
constexpr std::uint16_t CrosshairGlyph = 34;

// None has the value zero, so a value-initialised key table starts with every keycode meaning
// nothing.
enum class Key : std::uint8_t { None, Escape, Enter, Left, Right, Up, Down };

// Keypad keys count as their main-block equivalents. Only keys that end the pick or move the
// pointer have a meaning; the rest are ignored while the keyboard is held.
Key KeyOfSymbol(std::uint32_t keysym)
{
    switch (keysym) {
    case 0xff1b: // Escape
        return Key::Escape;
    case 0xff0d: // Return
    case 0xff8d: // KP_Enter
        return Key::Enter;
    case 0xff51: // Left
    case 0xff96: // KP_Left
        return Key::Left;
    case 0xff53: // Right
    case 0xff98: // KP_Right
        return Key::Right;
    case 0xff52: // Up
    case 0xff97: // KP_Up
        return Key::Up;
    case 0xff54: // Down
    case 0xff99: // KP_Down
        return Key::Down;
    default:
        return Key::None;
    }
}

// How the root window's pixels are laid out in a ZPixmap image.
struct PixelFormat {
    // Stays 0 when the server lists no format for the root's depth or when a pixel takes less than
    // a byte; valid() then fails and nothing is decoded.
    int bytesPerPixel = 0;
    bool mostSignificantFirst = false;
    // Red, green and blue, in that order. They stay zero unless the root visual is TrueColor or
    // DirectColor.
    std::array<std::uint32_t, 3> masks{};

    // decode() relies on this: a zero mask would make its maximum zero and the division fail.
    bool valid() const { return bytesPerPixel > 0 && masks[0] && masks[1] && masks[2]; }

    // Assembles the pixel value in the server's byte order, then cuts each channel out by its
    // mask. For a 16-bit pixel with red mask 0xf800, a red value of 16 has maximum 31 and becomes
    // (16 * 255 + 15) / 31 = 132. The result is always opaque, which colourAt() uses to tell read
    // pixels from unread ones.
    QRgb decode(const std::uint8_t *bytes) const
    {
        std::uint32_t pixel = 0;
        for (int index = 0; index < bytesPerPixel; ++index) {
            // With four bytes, the first is shifted by 24 when the most significant byte comes
            // first, and by 0 otherwise.
            const int shift = mostSignificantFirst ? 8 * (bytesPerPixel - 1 - index) : 8 * index;
            pixel |= std::uint32_t(bytes[index]) << shift;
        }
        std::array<int, 3> channels{};
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const std::uint32_t mask = masks[channel];
            const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
            const std::uint32_t maximum = mask >> std::countr_zero(mask);
            // To 8 bits whatever the depth, rounded.
            channels[channel] = static_cast<int>((value * 255 + maximum / 2) / maximum);
        }
        return qRgb(channels[0], channels[1], channels[2]);
    }
};

// Combines two separate lists of the setup: the pixmap formats give the storage size for the
// root's depth, the visuals give the channel masks. Depth alone does not tell the size, since a
// pixel of depth 24 is commonly stored in 32 bits.
PixelFormat FormatOf(xcb_connection_t *connection, const xcb_screen_t *screen)
{
    PixelFormat format;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == screen->root_depth)
            format.bytesPerPixel = formats.data->bits_per_pixel / 8;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t *visual = visuals.data;
            if (visual->visual_id != screen->root_visual)
                continue;
            if (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                visual->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)
                format.masks = {visual->red_mask, visual->green_mask, visual->blue_mask};
        }
    return format;
}

} // namespace

// Everything that belongs to a single pick. The connection is only borrowed: release() frees the
// cursor and gives back the grabs but leaves the connection open.
struct X11ColourPicker::Session {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    // The root window's area in root coordinates; read() clips to it because the server refuses an
    // image request that reaches outside.
    QRect screenArea;
    PixelFormat format;
    // Indexed by keycode, which X sends as one byte, so 256 entries cover every index an event can
    // give.
    std::array<Key, 256> keys{};
    xcb_cursor_t cursor = XCB_NONE;
    // What this connection had already selected on the root. Setting a mask replaces the old one,
    // so start() adds to this value and release() puts it back.
    std::uint32_t rootEventMask = 0;
    // Crossing and focus events from before this sequence number belong to earlier grabs,
    // this pick's own failed attempts among them.
    std::uint16_t firstSequence = 0;
    bool pointerGrabbed = false;
    bool keyboardGrabbed = false;
    QPoint pointer;
    // The button whose release ends the pick, or 0 when a key ended it and there is nothing to
    // wait for.
    std::uint8_t releaseButton = 0;

    // Events carry only the low 16 bits of the sequence number, so the signed difference is tested
    // to survive the wrap. With firstSequence 65530, sequence 4 gives 10 and is current, while
    // 65520 gives -10 and is old. This holds as long as the two are less than 32768 requests
    // apart.
    bool current(std::uint16_t sequence) const { return std::int16_t(sequence - firstSequence) >= 0; }

    // Returns an image of the wanted size in every case. Pixels that lie off the screen, or all of
    // them when the format is unusable or the request fails, stay transparent. The call waits for
    // the server's reply.
    QImage read(const QRect &wanted) const
    {
        QImage image(wanted.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const QRect area = wanted & screenArea;
        if (area.isEmpty() || !format.valid())
            return image;
        const auto cookie =
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u);
        ReplyPointer<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection, cookie, nullptr));
        if (!reply)
            return image;
        const int length = xcb_get_image_data_length(reply.get());
        // Rows may be padded, so the stride comes from the data received: three pixels of three
        // bytes take 9 bytes but 12 when rows are padded to 32 bits. A stride too short for the
        // row would make the loop read past the data.
        const int stride = length / area.height();
        if (stride < area.width() * format.bytesPerPixel)
            return image;
        const std::uint8_t *data = xcb_get_image_data(reply.get());
        // Where the clipped part begins within the image. If the wanted area starts at (-4, -4)
        // and the screen at (0, 0), the first pixel read goes to (4, 4).
        const QPoint offset = area.topLeft() - wanted.topLeft();
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                image.setPixel(offset.x() + x, offset.y() + y,
                               format.decode(data + y * stride + x * format.bytesPerPixel));
        return image;
    }

    // An invalid colour means the pixel could not be read, and finish() then reports the pick as
    // cancelled.
    QColor colourAt(const QPoint &position) const
    {
        const QImage pixel = read(QRect(position, QSize(1, 1)));
        return pixel.pixelColor(0, 0).alpha() ? pixel.pixelColor(0, 0) : QColor();
    }
};

X11ColourPicker::X11ColourPicker(QObject *parent)
    : QObject(parent)
{
    // The server would release the grabs when the program ends anyway; the loupe and the
    // cursor should not outlive the event loop, though.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &X11ColourPicker::release);
}

// Calls release() and not finish(), so a pick still running ends without a signal.
X11ColourPicker::~X11ColourPicker()
{
    release();
}

bool X11ColourPicker::Usable()
{
    return X11Connection() != nullptr;
}

PickerAvailability X11ColourPicker::availability() const
{
    if (!Usable())
        return {false, tr("Picking from the screen works on X11 or through a desktop portal.")};
    return {true, {}};
}

// Does nothing while a pick is running or without an X connection. Otherwise it gathers what the
// pick needs from the server, prepares the cursor and makes the first grab attempt; success or
// failure is known only later, through the signals.
void X11ColourPicker::start()
{
    xcb_connection_t *connection = X11Connection();
    if (isPicking() || !connection)
        return;
    m_stage = Stage::Grabbing;
    m_grabAttempts = 0;
    m_session = std::make_unique<Session>();
    Session &session = *m_session;
    session.connection = connection;
    const xcb_screen_t *screen = FirstScreen(connection);
    session.root = screen->root;
    session.format = FormatOf(connection, screen);

    // The three requests are sent before the first reply is waited for, so they cost about one
    // round trip instead of three.
    const auto geometryCookie = xcb_get_geometry(connection, session.root);
    const auto attributesCookie = xcb_get_window_attributes(connection, session.root);
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const auto keyCount = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const auto mappingCookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, keyCount);

    // The root window's size changes with the monitors; the setup keeps the first one.
    ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    session.screenArea = geometry ? QRect(0, 0, geometry->width, geometry->height)
                                  : QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    session.rootEventMask = attributes ? attributes->your_event_mask : 0;
    ReplyPointer<xcb_get_keyboard_mapping_reply_t> mapping(
        xcb_get_keyboard_mapping_reply(connection, mappingCookie, nullptr));
    if (mapping) {
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int perKey = mapping->keysyms_per_keycode;
        // The symbols come as one row of perKey columns for each keycode, beginning at
        // min_keycode. The first column with a known symbol decides, so a keypad key that carries
        // both a digit and an arrow counts as the arrow.
        for (int code = 0; code < keyCount; ++code)
            for (int column = 0; column < perKey; ++column)
                if (const Key key = KeyOfSymbol(symbols[code * perKey + column]); key != Key::None) {
                    session.keys[static_cast<std::size_t>(setup->min_keycode + code)] = key;
                    break;
                }
    }

    const xcb_font_t font = xcb_generate_id(connection);
    const char fontName[] = "cursor";
    // The length leaves out the terminating zero, which is not part of the name in the protocol.
    xcb_open_font(connection, font, sizeof fontName - 1, fontName);
    session.cursor = xcb_generate_id(connection);
    // In the cursor font each shape is followed by its mask, hence the glyph plus one. The shape
    // is drawn black with a white outline, which keeps it visible on any background.
    xcb_create_glyph_cursor(connection, session.cursor, font, font, CrosshairGlyph, CrosshairGlyph + 1, 0, 0,
                            0, 0xffff, 0xffff, 0xffff);
    // The cursor does not need the font once it is created.
    xcb_close_font(connection, font);

    // Losing a grab shows only as the focus or the pointer leaving the root window with
    // mode Ungrab; those are sent where they are asked for.
    const std::uint32_t mask = session.rootEventMask | XCB_EVENT_MASK_FOCUS_CHANGE |
                               XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    xcb_change_window_attributes(connection, session.root, XCB_CW_EVENT_MASK, &mask);
    // Installed before the first attempt, so that events of a successful grab find the filter in
    // place. From here on release() has to run to undo it.
    QCoreApplication::instance()->installNativeEventFilter(this);
    tryGrab();
}

// Makes one attempt and, if it fails, schedules the next. The stage check lets a timer left over
// from a pick that has already ended pass without effect.
void X11ColourPicker::tryGrab()
{
    if (m_stage != Stage::Grabbing)
        return;
    Session &session = *m_session;
    // An open menu still holds the pointer; it lets go as it closes.
    const bool menuOpen = QApplication::activePopupWidget() != nullptr;
    if (!menuOpen) {
        // With owner_events at 0, events are reported against the root even over this program's
        // own windows; handleEvent() recognises the pick's events by that.
        const auto pointerCookie = xcb_grab_pointer(
            session.connection, 0, session.root,
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, session.cursor, XCB_CURRENT_TIME);
        const auto keyboardCookie = xcb_grab_keyboard(session.connection, 0, session.root, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        ReplyPointer<xcb_grab_pointer_reply_t> pointer(
            xcb_grab_pointer_reply(session.connection, pointerCookie, nullptr));
        ReplyPointer<xcb_grab_keyboard_reply_t> keyboard(
            xcb_grab_keyboard_reply(session.connection, keyboardCookie, nullptr));
        // A reply alone is no success: the server also answers when another client holds the grab,
        // and only the status tells.
        session.pointerGrabbed = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
        session.keyboardGrabbed = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
        if (session.pointerGrabbed && session.keyboardGrabbed) {
            // An attempt that held one half let it go, and the server reports that as a
            // lost grab; the report may be handled only after this attempt has succeeded.
            session.firstSequence = static_cast<std::uint16_t>(pointerCookie.sequence);
            m_stage = Stage::Picking;
            // Asks where the pointer is, so that the loupe appears at once and not only after the
            // first motion.
            const auto queryCookie = xcb_query_pointer(session.connection, session.root);
            ReplyPointer<xcb_query_pointer_reply_t> query(
                xcb_query_pointer_reply(session.connection, queryCookie, nullptr));
            // Created at the first successful grab and kept for later picks; release() only hides
            // it.
            if (!m_loupe)
                m_loupe = std::make_unique<ColourLoupe>();
            pointerMoved(query ? QPoint(query->root_x, query->root_y) : session.screenArea.center());
            return;
        }
        // Half a grab is no grab: the other half is given back before the next attempt.
        if (session.pointerGrabbed)
            xcb_ungrab_pointer(session.connection, XCB_CURRENT_TIME);
        if (session.keyboardGrabbed)
            xcb_ungrab_keyboard(session.connection, XCB_CURRENT_TIME);
        session.pointerGrabbed = session.keyboardGrabbed = false;
        // Without the flush the ungrabs could sit in the output buffer during the wait, and the
        // half grab would go on blocking other programs.
        xcb_flush(session.connection);
    }
    // Attempts skipped because a menu was open count too, so a menu that never closes also ends
    // the pick.
    if (++m_grabAttempts < GrabAttempts) {
        QTimer::singleShot(GrabRetryMs, this, &X11ColourPicker::tryGrab);
        return;
    }
    // Listeners get two signals in this case: failed with the message, then cancelled from
    // finish(), because the outcome is invalid.
    emit failed(tr("Nothing picked: another program holds the pointer or the keyboard. Close its menu or "
                   "dialog and try again."));
    m_outcome = QColor();
    finish();
}

// Returning true keeps the event from Qt, so nothing in the program reacts to clicks and keys
// meant for the pick. The mask 0x7f strips the bit that marks events sent by another client.
bool X11ColourPicker::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_session || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    return handleEvent(static_cast<std::uint8_t>(event->response_type & 0x7f), event);
}

// Tells whether the event is used up. Events on windows other than the root are passed on. The
// finish() calls destroy the session, so the local reference must not be touched after them, nor
// after a take() or giveUp() with button 0.
bool X11ColourPicker::handleEvent(std::uint8_t type, const void *event)
{
    Session &session = *m_session;
    switch (type) {
    case XCB_BUTTON_PRESS: {
        const auto *press = static_cast<const xcb_button_press_event_t *>(event);
        // During Grabbing and AwaitingRelease a press on the root is swallowed without effect, so
        // a second click cannot change an outcome already taken.
        if (press->event != session.root || m_stage != Stage::Picking)
            return press->event == session.root;
        // Button 1 takes the colour and button 3 gives up; others, the wheel's among them, are
        // swallowed.
        if (press->detail == 1)
            take(QPoint(press->root_x, press->root_y), press->detail);
        else if (press->detail == 3)
            giveUp(press->detail);
        return true;
    }
    case XCB_BUTTON_RELEASE: {
        const auto *release = static_cast<const xcb_button_release_event_t *>(event);
        if (release->event != session.root)
            return false;
        // Only the button that ended the pick counts; releasing another one while it is still held
        // changes nothing.
        if (m_stage == Stage::AwaitingRelease && release->detail == session.releaseButton)
            finish();
        return true;
    }
    case XCB_MOTION_NOTIFY: {
        const auto *motion = static_cast<const xcb_motion_notify_event_t *>(event);
        if (motion->event != session.root)
            return false;
        if (m_stage == Stage::Picking)
            pointerMoved(QPoint(motion->root_x, motion->root_y));
        return true;
    }
    case XCB_KEY_PRESS: {
        const auto *press = static_cast<const xcb_key_press_event_t *>(event);
        if (press->event != session.root)
            return false;
        if (m_stage != Stage::Picking)
            return true;
        const QPoint pointer(press->root_x, press->root_y);
        switch (session.keys[press->detail]) {
        case Key::Escape:
            giveUp(0);
            break;
        case Key::Enter: {
            // Where the arrow keys have put the pointer by now, which the key event, sent
            // before the server had seen the last of them, may not know yet.
            const auto cookie = xcb_query_pointer(session.connection, session.root);
            ReplyPointer<xcb_query_pointer_reply_t> query(
                xcb_query_pointer_reply(session.connection, cookie, nullptr));
            take(query ? QPoint(query->root_x, query->root_y) : pointer, 0);
            break;
        }
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down: {
            const Key key = session.keys[press->detail];
            // Shift moves ten pixels at a time, as in other pickers.
            const int step = press->state & XCB_MOD_MASK_SHIFT ? 10 : 1;
            // With no destination window the warp is relative to the current position. Y grows
            // downwards, so Shift with Up gives dx 0 and dy -10.
            const auto dx = static_cast<std::int16_t>(key == Key::Left    ? -step
                                                      : key == Key::Right ? step
                                                                          : 0);
            const auto dy = static_cast<std::int16_t>(key == Key::Up ? -step : key == Key::Down ? step : 0);
            // The server moves the pointer and reports the motion like any other.
            xcb_warp_pointer(session.connection, XCB_NONE, XCB_NONE, 0, 0, 0, 0, dx, dy);
            xcb_flush(session.connection);
            break;
        }
        case Key::None:
            break;
        }
        return true;
    }
    // Swallowed like the presses, so that Qt does not see a release without its press.
    case XCB_KEY_RELEASE:
        return static_cast<const xcb_key_release_event_t *>(event)->event == session.root;
    case XCB_LEAVE_NOTIFY: {
        const auto *leave = static_cast<const xcb_leave_notify_event_t *>(event);
        // The pointer grab was lost from outside. Clearing the flag keeps release() from
        // ungrabbing what is no longer held. A colour already taken while its button is still down
        // is announced even so; otherwise the pick counts as cancelled.
        if (leave->event == session.root && leave->mode == XCB_NOTIFY_MODE_UNGRAB &&
            session.current(leave->sequence) && m_stage != Stage::Grabbing) {
            session.pointerGrabbed = false;
            finish();
        }
        return false;
    }
    // The keyboard's counterpart of the case above: losing either grab ends the pick. Both return
    // false, so Qt still sees these events.
    case XCB_FOCUS_OUT: {
        const auto *focus = static_cast<const xcb_focus_out_event_t *>(event);
        if (focus->event == session.root && focus->mode == XCB_NOTIFY_MODE_UNGRAB &&
            session.current(focus->sequence) && m_stage != Stage::Grabbing) {
            session.keyboardGrabbed = false;
            finish();
        }
        return false;
    }
    default:
        return false;
    }
}

// Stores the newest position every time but queues at most one update, so ten motions in one pass
// lead to a single screen read at the last position.
void X11ColourPicker::pointerMoved(const QPoint &position)
{
    m_session->pointer = position;
    // Motion comes faster than it is worth reading the screen: once per pass of the loop.
    if (std::exchange(m_loupeUpdateQueued, true))
        return;
    QTimer::singleShot(0, this, &X11ColourPicker::updateLoupe);
}

void X11ColourPicker::updateLoupe()
{
    // Cleared before the stage is checked: an update that arrives after the pick has ended must
    // still reset the flag, or no later pick would ever update the loupe.
    m_loupeUpdateQueued = false;
    if (m_stage != Stage::Picking)
        return;
    // Centres the square on the pointer: a span of 9 would give half 4, so the pixels from -4 to
    // +4 around it.
    const int half = ColourLoupe::Span / 2;
    const QPoint pointer = m_session->pointer;
    m_loupe->setPixels(
        m_session->read(QRect(pointer - QPoint(half, half), QSize(ColourLoupe::Span, ColourLoupe::Span))));
    m_loupe->followPointer(pointer);
    m_loupe->show();
}

// The colour is read at the moment of the press, so later changes on the screen do not matter. A
// mouse pick keeps its grabs until the button comes up, so that the release is swallowed here as
// well; a key pick finishes at once.
void X11ColourPicker::take(const QPoint &position, std::uint8_t releaseButton)
{
    m_outcome = m_session->colourAt(position);
    m_session->releaseButton = releaseButton;
    if (releaseButton)
        m_stage = Stage::AwaitingRelease;
    else
        finish();
}

// Ends like take() but with an invalid colour, which finish() turns into cancelled.
void X11ColourPicker::giveUp(std::uint8_t releaseButton)
{
    m_outcome = QColor();
    m_session->releaseButton = releaseButton;
    if (releaseButton)
        m_stage = Stage::AwaitingRelease;
    else
        finish();
}

// The outcome is moved out first, which also leaves none behind for the next pick. The signals
// come last, when the grabs and the session are gone and the stage is Idle.
void X11ColourPicker::finish()
{
    const QColor outcome = std::exchange(m_outcome, QColor());
    release();
    if (outcome.isValid())
        emit picked(outcome);
    else
        emit cancelled();
}

// Undoes what start() and tryGrab() set up and emits nothing. Without a session it returns at
// once, so it may be called repeatedly, as happens when aboutToQuit is followed by the destructor.
void X11ColourPicker::release()
{
    if (!m_session)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    Session &session = *m_session;
    if (session.pointerGrabbed)
        xcb_ungrab_pointer(session.connection, XCB_CURRENT_TIME);
    if (session.keyboardGrabbed)
        xcb_ungrab_keyboard(session.connection, XCB_CURRENT_TIME);
    // Stops the crossing and focus events the pick had asked for while keeping what was selected
    // on the root before.
    xcb_change_window_attributes(session.connection, session.root, XCB_CW_EVENT_MASK, &session.rootEventMask);
    xcb_free_cursor(session.connection, session.cursor);
    // A round trip, so that the grabs are gone for every other program before the outcome
    // is announced: what is done with a picked colour may need the pointer.
    ReplyPointer<xcb_get_input_focus_reply_t> roundTrip(
        xcb_get_input_focus_reply(session.connection, xcb_get_input_focus(session.connection), nullptr));
    // Must come after the last use of the session reference above.
    m_session.reset();
    m_stage = Stage::Idle;
    if (m_loupe)
        m_loupe->hide();
}
