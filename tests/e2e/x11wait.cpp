// x11wait: waits for a state of the X server, so that the end-to-end scripts never sleep
// for a fixed time. Each command polls or listens until its state holds, prints what it
// found and exits 0, or exits 1 when the state has not come within the timeout.
//
//   x11wait [--timeout SECONDS] window TITLE     a viewable client window with this title
//   x11wait [--timeout SECONDS] focus WINDOW     WINDOW (or a window inside it) has the focus
//   x11wait [--timeout SECONDS] owner SELECTION  the selection has an owner
//   x11wait [--timeout SECONDS] copy SELECTION   prints "ready" once it listens, then waits
//                                                until someone takes the selection, even its
//                                                owner once again
//   x11wait [--timeout SECONDS] gone WINDOW      WINDOW no longer exists
//   x11wait [--timeout SECONDS] settle WINDOW    the program owning WINDOW has handled every
//                                                event sent to it before this call
//   x11wait [--timeout SECONDS] managed TITLE    a window manager manages windows: a window
//                                                of that title, mapped, gets its WM_STATE;
//                                                the window is gone again on return
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
constexpr int PollMs = 10;

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Windows may vanish while they are looked at; such errors only mean "not this one".
int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

struct XFreeDeleter {
    void operator()(void *data) const { XFree(data); }
};

class Waiter {
public:
    Waiter(Display *display, double timeoutMs)
        : m_display(display)
        , m_root(DefaultRootWindow(display))
        , m_deadline(NowMs() + timeoutMs)
    {}

    // Calls `done` after every event and every PollMs until it returns true.
    template <typename Done> bool Until(Done done)
    {
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        for (;;) {
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (done(&event))
                    return true;
            }
            if (done(nullptr))
                return true;
            if (NowMs() > m_deadline)
                return false;
            poll(&connection, 1, PollMs);
        }
    }

    Atom Intern(const char *name) { return XInternAtom(m_display, name, False); }

    std::string Title(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, window, Intern("_NET_WM_NAME"), 0, 1024, False,
                               Intern("UTF8_STRING"), &type, &format, &count, &after, &data) == Success &&
            data) {
            std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
            if (format == 8 && count > 0)
                return std::string(reinterpret_cast<char *>(data), count);
        }
        char *name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            std::unique_ptr<char, XFreeDeleter> owned(name);
            return name;
        }
        return {};
    }

    bool Viewable(Window window)
    {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    // The client windows the window manager keeps, or the root's children without one.
    template <typename Visit> void ForEachClient(Visit visit)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, m_root, Intern("_NET_CLIENT_LIST"), 0, 4096, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
            const auto *windows = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long index = 0; index < count; ++index)
                if (visit(static_cast<Window>(windows[index])))
                    return;
            return;
        }
        if (data)
            XFree(data);
        Window root = None, parent = None, *children = nullptr;
        unsigned int childCount = 0;
        if (!XQueryTree(m_display, m_root, &root, &parent, &children, &childCount) || !children)
            return;
        std::unique_ptr<Window, XFreeDeleter> owned(children);
        for (unsigned int index = 0; index < childCount; ++index)
            if (visit(children[index]))
                return;
    }

    // The focus window, or the client window (the one with WM_STATE) that holds it.
    Window FocusedClient()
    {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        const Atom wmState = Intern("WM_STATE");
        for (Window window = focus; window != None && window != PointerRoot && window != m_root;) {
            int count = 0;
            Atom *properties = XListProperties(m_display, window, &count);
            std::unique_ptr<Atom, XFreeDeleter> owned(properties);
            for (int index = 0; index < count; ++index)
                if (properties[index] == wmState)
                    return window;
            Window root = None, parent = None, *children = nullptr;
            unsigned int childCount = 0;
            if (!XQueryTree(m_display, window, &root, &parent, &children, &childCount))
                break;
            if (children)
                XFree(children);
            window = parent;
        }
        return focus;
    }

    Display *display() const { return m_display; }
    Window root() const { return m_root; }
    bool Expired() const { return NowMs() > m_deadline; }

private:
    Display *m_display;
    Window m_root;
    double m_deadline;
};

std::optional<Window> ParseWindow(const char *text)
{
    char *end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0')
        return std::nullopt;
    return static_cast<Window>(value);
}

int WaitForWindow(Waiter &waiter, const std::string &title)
{
    XSelectInput(waiter.display(), waiter.root(), PropertyChangeMask | SubstructureNotifyMask);
    Window found = None;
    const bool ok = waiter.Until([&](XEvent *) {
        waiter.ForEachClient([&](Window window) {
            if (waiter.Viewable(window) && waiter.Title(window) == title)
                found = window;
            return found != None;
        });
        return found != None;
    });
    if (!ok) {
        std::fprintf(stderr, "x11wait: no window \"%s\" was mapped\n", title.c_str());
        return ExitFailure;
    }
    std::printf("%lu\n", found);
    return 0;
}

int WaitForFocus(Waiter &waiter, Window window)
{
    XSelectInput(waiter.display(), waiter.root(), FocusChangeMask | PropertyChangeMask);
    Window focus = None;
    if (!waiter.Until([&](XEvent *) { return (focus = waiter.FocusedClient()) == window; })) {
        std::fprintf(stderr, "x11wait: the focus stayed on 0x%lx, not 0x%lx\n", focus, window);
        return ExitFailure;
    }
    return 0;
}

int WaitForOwner(Waiter &waiter, const char *selection)
{
    const Atom atom = waiter.Intern(selection);
    Window owner = None;
    if (!waiter.Until(
            [&](XEvent *) { return (owner = XGetSelectionOwner(waiter.display(), atom)) != None; })) {
        std::fprintf(stderr, "x11wait: nobody took %s\n", selection);
        return ExitFailure;
    }
    std::printf("%lu\n", owner);
    return 0;
}

int WaitForCopy(Waiter &waiter, const char *selection)
{
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(waiter.display(), &eventBase, &errorBase)) {
        std::fprintf(stderr, "x11wait: the X server has no XFIXES\n");
        return ExitFailure;
    }
    const Atom atom = waiter.Intern(selection);
    XFixesSelectSelectionInput(waiter.display(), waiter.root(), atom, XFixesSetSelectionOwnerNotifyMask);
    // The request must be in force before the caller acts.
    XSync(waiter.display(), False);
    std::printf("ready\n");
    std::fflush(stdout);

    Window owner = None;
    const bool ok = waiter.Until([&](XEvent *event) {
        if (!event || event->type != eventBase + XFixesSelectionNotify)
            return false;
        const auto *notify = reinterpret_cast<XFixesSelectionNotifyEvent *>(event);
        owner = notify->owner;
        return notify->selection == atom && owner != None;
    });
    if (!ok) {
        std::fprintf(stderr, "x11wait: nobody took %s\n", selection);
        return ExitFailure;
    }
    std::printf("%lu\n", owner);
    return 0;
}

bool Exists(Display *display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

int WaitUntilGone(Waiter &waiter, Window window)
{
    if (!waiter.Until([&](XEvent *) { return !Exists(waiter.display(), window); })) {
        std::fprintf(stderr, "x11wait: 0x%lx is still there\n", window);
        return ExitFailure;
    }
    return 0;
}

// Three _NET_WM_PING round trips. A toolkit answers a ping as it reads it, after the
// events queued before it; the second and third answers come from later passes of its
// event loop, once the earlier input has reached its widgets and what that input posted
// has run. Timers started by the input are not waited for.
int Settle(Waiter &waiter, Window window)
{
    if (!Exists(waiter.display(), window))
        return 0; // The program is gone: nothing is left to handle.
    // Toolkits answer to the root with StructureNotify (Qt) or SubstructureNotify (others).
    XSelectInput(waiter.display(), waiter.root(), StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = waiter.Intern("WM_PROTOCOLS");
    const Atom ping = waiter.Intern("_NET_WM_PING");
    for (long serial = 1; serial <= 3; ++serial) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = serial; // stands in for the time stamp; matches the answer
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(waiter.display(), window, False, NoEventMask, &event);
        XFlush(waiter.display());
        bool gone = false;
        const bool answered = waiter.Until([&](XEvent *reply) {
            if (!reply)
                return gone = !Exists(waiter.display(), window);
            return reply->type == ClientMessage && reply->xclient.message_type == protocols &&
                   reply->xclient.data.l[0] == static_cast<long>(ping) && reply->xclient.data.l[1] == serial;
        });
        if (gone)
            return 0; // It ended while it was being asked, as after Quit.
        if (!answered) {
            std::fprintf(stderr, "x11wait: 0x%lx did not answer a ping\n", window);
            return ExitFailure;
        }
    }
    return 0;
}

// A window manager may own its selection before it manages a window, and a window mapped
// in that moment is seen by openbox neither as new nor as there at its start: what shows
// that it manages windows is one of ours managed, which it marks with WM_STATE. A probe
// not managed within a second is replaced by a new one.
int WaitUntilManaging(Waiter &waiter, const char *title)
{
    Display *display = waiter.display();
    const Atom wmState = waiter.Intern("WM_STATE");
    const auto managed = [&](Window window) {
        int count = 0;
        Atom *properties = XListProperties(display, window, &count);
        std::unique_ptr<Atom, XFreeDeleter> owned(properties);
        return std::find(properties, properties + count, wmState) != properties + count;
    };
    bool found = false;
    while (!found && !waiter.Expired()) {
        const Window probe = XCreateSimpleWindow(display, waiter.root(), 0, 0, 16, 16, 0, 0, 0);
        XStoreName(display, probe, title);
        XMapWindow(display, probe);
        XFlush(display);
        const double giveUp = NowMs() + 1000;
        while (!(found = managed(probe)) && NowMs() < giveUp && !waiter.Expired())
            poll(nullptr, 0, PollMs);
        XDestroyWindow(display, probe);
        XSync(display, False);
    }
    if (!found) {
        std::fprintf(stderr, "x11wait: no window manager managed a window\n");
        return ExitFailure;
    }
    return 0;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: x11wait [--timeout SECONDS] window TITLE | focus WINDOW | owner SELECTION |\n"
                 "               copy SELECTION | gone WINDOW | settle WINDOW | managed TITLE\n");
    return ExitUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    double timeoutMs = 10000;
    if (first + 1 < argc && std::strcmp(argv[first], "--timeout") == 0) {
        timeoutMs = std::atof(argv[first + 1]) * 1000.0;
        first += 2;
    }
    if (argc - first < 2 || timeoutMs <= 0)
        return Usage();
    const std::string command = argv[first];
    const char *argument = argv[first + 1];

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11wait: cannot open display\n");
        return ExitFailure;
    }
    XSetErrorHandler(IgnoreErrors);
    Waiter waiter(display, timeoutMs);
    int result = ExitUsage;
    if (command == "window") {
        result = WaitForWindow(waiter, argument);
    } else if (command == "owner") {
        result = WaitForOwner(waiter, argument);
    } else if (command == "copy") {
        result = WaitForCopy(waiter, argument);
    } else if (command == "managed") {
        result = WaitUntilManaging(waiter, argument);
    } else if (command == "focus" || command == "gone" || command == "settle") {
        const std::optional<Window> window = ParseWindow(argument);
        if (!window)
            return Usage();
        result = command == "focus"  ? WaitForFocus(waiter, *window)
                 : command == "gone" ? WaitUntilGone(waiter, *window)
                                     : Settle(waiter, *window);
    } else {
        return Usage();
    }
    XCloseDisplay(display);
    return result;
}
