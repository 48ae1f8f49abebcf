#include "clipboardkeeper.h"

#include "replypointer.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// The selection owners of CLIPBOARD and CLIPBOARD_MANAGER, in two round trips.
struct Owners {
    xcb_window_t clipboard = XCB_WINDOW_NONE;
    xcb_window_t manager = XCB_WINDOW_NONE;
};

Owners ReadOwners(xcb_connection_t *connection)
{
    const char *names[2] = {"CLIPBOARD", "CLIPBOARD_MANAGER"};
    xcb_intern_atom_cookie_t atomCookies[2];
    for (int index = 0; index < 2; ++index)
        atomCookies[index] = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])), names[index]);
    xcb_get_selection_owner_cookie_t ownerCookies[2];
    for (int index = 0; index < 2; ++index) {
        ReplyPointer<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(connection, atomCookies[index], nullptr));
        ownerCookies[index] =
            xcb_get_selection_owner(connection, atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    xcb_window_t owners[2];
    for (int index = 0; index < 2; ++index) {
        ReplyPointer<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection, ownerCookies[index], nullptr));
        owners[index] = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    }
    return {owners[0], owners[1]};
}

// Beside the program once installed, and in the build tree.
std::string KeeperProgram()
{
    const QString directory = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    for (const char *relative : {COLOURFORGE_KEEPER_INSTALLED, COLOURFORGE_KEEPER_BUILT}) {
        const std::string path = (directory + QString::fromUtf8(relative)).toStdString();
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

// A descriptor numbered above standard error, so that moving it onto 0, 1 or 2 cannot
// clobber another. Async-signal-safe.
int AboveStandardError(int fd)
{
    return fd > STDERR_FILENO ? fd : fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

} // namespace

ClipboardKeeper ClipboardKeeper::AtQuit()
{
    // Only X11 leaves the clipboard with the program that copied; Qt's Wayland client
    // offers its data through the compositor, which decides whether it outlives us.
    ClipboardKeeper keeper;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return keeper;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard())
        return keeper;
    const QString text = clipboard->text(QClipboard::Clipboard);
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (text.isEmpty() || !x11 || !x11->connection())
        return keeper;

    // With a clipboard manager, Qt hands it the clipboard as the application object goes.
    // The keeper takes over only from this program's window: one of the connection's own
    // resource ids, and not some other program's that copied while Qt still thought
    // itself the owner.
    const Owners owners = ReadOwners(x11->connection());
    const xcb_setup_t *setup = xcb_get_setup(x11->connection());
    const bool ours = (owners.clipboard & ~setup->resource_id_mask) == setup->resource_id_base;
    if (owners.manager != XCB_WINDOW_NONE || owners.clipboard == XCB_WINDOW_NONE || !ours)
        return keeper;
    keeper.m_program = KeeperProgram();
    keeper.m_text = text.toStdString();
    keeper.m_owner = owners.clipboard;
    return keeper;
}

void ClipboardKeeper::Start() const
{
    if (m_program.empty() || m_text.empty())
        return;

    // The whole text goes into the pipe before the keeper exists (a tag is far below a
    // pipe's capacity), so the program never waits on the keeper.
    int text[2];
    if (pipe2(text, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    const ssize_t written = write(text[1], m_text.data(), m_text.size());
    close(text[1]);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (written != static_cast<ssize_t>(m_text.size()) || devNull < 0 || fcntl(text[0], F_SETFL, 0) != 0) {
        close(text[0]);
        if (devNull >= 0)
            close(devNull);
        return;
    }

    const std::string owner = std::to_string(m_owner);
    char *const arguments[] = {const_cast<char *>(m_program.c_str()), const_cast<char *>(owner.c_str()),
                               nullptr};
    const long openMax = sysconf(_SC_OPEN_MAX);

    // Twice forked in a session of its own: the keeper is nobody's child here, keeps no
    // terminal, and never becomes a zombie of this program. Only async-signal-safe calls
    // between fork and exec: other threads may hold locks.
    const pid_t child = fork();
    if (child == 0) {
        if (setsid() < 0)
            _exit(1);
        const pid_t keeper = fork();
        if (keeper != 0)
            _exit(keeper < 0 ? 1 : 0);
        const int input = AboveStandardError(text[0]);
        const int output = AboveStandardError(devNull);
        if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
            dup2(output, STDERR_FILENO) < 0 || chdir("/") != 0)
            _exit(1);
        if (close_range(STDERR_FILENO + 1, ~0U, 0) != 0)
            for (long fd = STDERR_FILENO + 1; fd < openMax; ++fd)
                close(static_cast<int>(fd));
        execv(arguments[0], arguments);
        _exit(127);
    }
    close(text[0]);
    close(devNull);
    if (child > 0)
        waitpid(child, nullptr, 0);
}
