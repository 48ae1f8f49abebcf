#include "quitsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t quitRequested = 0;

extern "C" void RequestQuit(int signal)
{
    if (quitRequested) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    quitRequested = 1;
    const int savedErrno = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void QuitOnSignals(QCoreApplication &application)
{
    // The pipe stays open for the life of the process: a signal that comes while the
    // application object is being destroyed still finds it.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });

    struct sigaction action {};
    action.sa_handler = RequestQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Left ignored if it was ignored on entry, as nohup and a shell's background jobs ask.
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}
