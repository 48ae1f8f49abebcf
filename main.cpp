#include "clipboardkeeper.h"
#include "controlfont.h"
#include "displayfailure.h"
#include "leanstyle.h"
#include "mainwindow.h"
#include "quitsignals.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// --help and --version answer without a display: no window is opened for them.
bool AsksForHelpOrVersion(int argc, char *argv[])
{
    for (int index = 1; index < argc; ++index)
        for (const char *option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[index], option) == 0)
                return true;
    return false;
}

QStringList ParseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Choose the colours of an HTML BODY tag and copy the finished tag.\n"
                       "Given a FILE (a page or a style sheet), starts from the colours it sets."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A page or style sheet to take colours from."),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    return parser.positionalArguments();
}

// With no session bus given, libdbus starts one through dbus-launch for the first caller
// (Qt's menu bar and accessibility bridge each look for one), and that bus lives on with
// the X display after the program ends. Where no session runs there is nobody to talk to,
// so the address names no bus at all. A bus at the usual socket is still found by libdbus.
void StartNoSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDirectory.isEmpty() && QFileInfo::exists(runtimeDirectory + QLatin1String("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("colourforge"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COLOURFORGE_VERSION));
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication app(argc, argv);
        ParseCommandLine(app);
        return 0;
    }

    StartNoSessionBus();
    int status = 0;
    ClipboardKeeper keeper;
    {
        DisplayFailureGuard displayFailure;
        QApplication app(argc, argv);
        displayFailure.Release();
        const QStringList files = ParseCommandLine(app);
        if (files.size() > 1) {
            std::fputs("colourforge: one FILE at most\n", stderr);
            return 1;
        }
        QGuiApplication::setDesktopFileName(QStringLiteral("org.colourforge.ColourForge"));
        QApplication::setStyle(new LeanStyle);
        QApplication::setFont(ControlFont());
        QuitOnSignals(app);
        MainWindow window;
        window.show();
        if (!files.isEmpty())
            // After the normal start-up, once the window is up for the note to stand beside.
            QTimer::singleShot(0, &window, [&window, file = files.first()] {
                if (!window.TakeColoursFromFile(file))
                    std::fprintf(stderr, "colourforge: %s\n", qPrintable(window.LastNote()));
            });
        status = app.exec();
        keeper = ClipboardKeeper::AtQuit();
    }
    // QApplication's destructor has handed the clipboard to a clipboard manager if one
    // runs; where none does, the keeper serves a tag copied just before quitting.
    keeper.Start();
    return status;
}
