// mapwatch: starts a program and waits for its first top-level window to be
// mapped. At that moment it prints "<milliseconds since launch> <VmRSS in KiB>"
// on one line, then stops the program.
//
// Usage: mapwatch [--timeout SECONDS] [--then-wait-for FILE] <program> [args...]
//
// With --then-wait-for, the program is stopped only once FILE exists (or the
// timeout has passed), so that it can go on to a later point that writes it.
//
// The X server is expected to be private to the measurement (no other clients
// mapping windows), so the first MapNotify on the root window after the launch
// belongs to the program. Override-redirect windows (menus, tooltips) are
// ignored. The program's own standard output is sent to standard error so that
// the result line is the only thing on standard output.
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;
constexpr int defaultTimeoutSeconds = 20;
constexpr int pollIntervalMs = 50;
constexpr int termGraceMs = 30000;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Resident set size of a process in KiB, or -1 when it cannot be read.
long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Asks the program to quit with SIGTERM and reaps it. A program that is still
// running after a grace period is killed outright. The grace period is long
// because a program running under valgrind writes its profile when it ends.
void stopChild(pid_t pid)
{
    kill(pid, SIGTERM);
    const double deadline = nowMs() + termGraceMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            return;
        if (nowMs() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        usleep(pollIntervalMs * 1000);
    }
}

bool childHasExited(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    int timeoutSeconds = defaultTimeoutSeconds;
    const char *awaitedFile = nullptr;
    for (;;) {
        if (first + 1 < argc && std::strcmp(argv[first], "--timeout") == 0)
            timeoutSeconds = std::atoi(argv[first + 1]);
        else if (first + 1 < argc && std::strcmp(argv[first], "--then-wait-for") == 0)
            awaitedFile = argv[first + 1];
        else
            break;
        first += 2;
    }
    if (first >= argc || timeoutSeconds <= 0) {
        std::fprintf(stderr,
                     "usage: mapwatch [--timeout SECONDS] [--then-wait-for FILE] <program> [args...]\n");
        return exitUsage;
    }

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "mapwatch: cannot open display\n");
        return exitFailure;
    }
    // The selection must be in force before the program can map anything.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("mapwatch: fork");
        return exitFailure;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "mapwatch: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    const double deadline = start + timeoutSeconds * 1000.0;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            const double elapsed = nowMs() - start;
            const long rss = residentKib(child);
            while (awaitedFile && access(awaitedFile, F_OK) != 0 && nowMs() < deadline &&
                   !childHasExited(child))
                usleep(pollIntervalMs * 1000);
            stopChild(child);
            std::printf("%.1f %ld\n", elapsed, rss);
            XCloseDisplay(display);
            return 0;
        }
        if (childHasExited(child)) {
            std::fprintf(stderr, "mapwatch: %s exited before mapping a window\n", argv[first]);
            XCloseDisplay(display);
            return exitFailure;
        }
        if (nowMs() > deadline) {
            std::fprintf(stderr, "mapwatch: no window mapped within %d s\n", timeoutSeconds);
            stopChild(child);
            XCloseDisplay(display);
            return exitFailure;
        }
        poll(&connection, 1, pollIntervalMs);
    }
}
