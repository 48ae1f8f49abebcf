#pragma once

#include <xcb/xcb.h>

#include <string>

// Owns the X11 CLIPBOARD selection with one text and answers pastes of it until another
// client takes the selection over.
class ClipboardOwner {
public:
    enum class Outcome {
        Replaced,      // another client took the clipboard: the text's job is done
        NotOurs,       // someone else had it already, or took it first; nothing served
        DisplayClosed, // the X server went away
    };

    // previousOwner: the window that held the clipboard for the program that started
    // the keeper; the keeper takes over only from it or from nobody.
    ClipboardOwner(xcb_connection_t *connection, std::string utf8, xcb_window_t previousOwner);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner &) = delete;
    ClipboardOwner &operator=(const ClipboardOwner &) = delete;

    Outcome Run();

private:
    enum Atom { CLIPBOARD, TARGETS, TIMESTAMP, UTF8_STRING, TEXT, AtomCount };

    bool takeOwnership();
    void answer(const xcb_selection_request_event_t &request);
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);

    xcb_connection_t *m_connection;
    std::string m_utf8;
    xcb_window_t m_previousOwner;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_timestamp_t m_acquired = XCB_CURRENT_TIME;
    xcb_atom_t m_atoms[AtomCount]{};
};
