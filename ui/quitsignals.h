#pragma once

class QCoreApplication;

// Ends the event loop on SIGTERM, SIGINT and SIGHUP as Quit does, so that a logout or a
// kill leaves the clipboard as Quit leaves it. The handler only writes a byte to a pipe
// that the event loop watches. A second signal after the first ends the program at once,
// as it would without the handler.
void QuitOnSignals(QCoreApplication &application);
