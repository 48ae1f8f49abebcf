// colourforge-keeper: started by Colour Forge as it ends with a tag of its own on the
// clipboard and no clipboard manager to hand it to. Reads the text on standard input and
// serves it as the X11 CLIPBOARD until another client takes the clipboard.
//   colourforge-keeper PREVIOUS-OWNER-WINDOW < text
#include "clipboardowner.h"

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t MaximumText = 16 * 1024 * 1024;

bool ReadAll(int fd, std::string &text)
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count == 0)
            return true;
        if (count < 0)
            return false;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > MaximumText)
            return false;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    char *end = nullptr;
    const unsigned long previousOwner = std::strtoul(argv[1], &end, 0);
    if (*argv[1] == '\0' || *end != '\0' || previousOwner > 0xFFFFFFFFul)
        return 2;

    std::string text;
    if (!ReadAll(STDIN_FILENO, text))
        return 1;
    if (text.empty())
        return 0;

    // A server that goes away mid-write ends the keeper through xcb's error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return 1;
    }
    ClipboardOwner::Outcome outcome;
    {
        ClipboardOwner owner(connection, std::move(text), static_cast<xcb_window_t>(previousOwner));
        outcome = owner.Run();
    }
    xcb_disconnect(connection);
    return outcome == ClipboardOwner::Outcome::DisplayClosed ? 1 : 0;
}
