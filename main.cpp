/*
 * Reads the command line and runs one of four modes: print a page's colours, check files and
 * folders, write colours into files, or open the window. The line is parsed before any Qt
 * application object exists, so the first three modes and usage errors need no display. Each mode
 * checks its own arguments and returns the exit status, which main passes on. The option constants
 * serve both to register the options and to look them up afterwards, so an option has to be added
 * in DescribeCommandLine before isSet or value can find it.
 */
#include "applyrun.h"
#include "clipboardkeeper.h"
#include "controlfont.h"
#include "displayfailure.h"
#include "files/pagefile.h"
#include "leanstyle.h"
#include "mainwindow.h"
#include "pageprinter.h"
#include "quitsignals.h"
#include "sitecheck.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What --print ends with, for scripts; --help and the manual page list them too.
constexpr int TookStatus = 0;
constexpr int NothingTakenStatus = 1;
// Shared by all modes through UsageError; the statuses beside it are those of PrintColours, while
// --check and --apply return what their runs give.
constexpr int UsageStatus = 2;
constexpr int UnreadableStatus = 3;
constexpr int UnwritableStatus = 4;

// The options QGuiApplication, QApplication and the platforms take out of the command line
// themselves. The line is read before any of them exists, so that a mistake in it is named
// even where no display can be reached; these are known so that they are not called unknown.
struct QtOption {
    // Without leading dashes, as QCommandLineOption expects it.
    const char *name;
    // Decides whether the next argument belongs to the option: in "-display :0 page.html" the ":0"
    // would otherwise count as a FILE.
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"geometry", true},
    {"icon", true},
    {"title", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"testability", false},
    {"dograb", false},
    {"nograb", false},
    {"widgetcount", false},
    {"qdevel", false},
};

// The last argument names a value, which is what makes the option take one; options without it are
// plain flags.
const QCommandLineOption
    PrintOption(QStringLiteral("print"),
                QStringLiteral("Print the colours FILE sets as a BODY tag or as CSS, and what was taken on "
                               "standard error, without opening a window. FILE - reads standard input."),
                QStringLiteral("tag|css"));
// A flag without a value: the files and folders after it are positional arguments, so there can be
// many of them.
const QCommandLineOption
    CheckOption(QStringLiteral("check"),
                QStringLiteral("Check the contrast of the colours of every FILE, and of every page and style "
                               "sheet in each FOLDER and below, without opening a window. Exit status 0 when "
                               "every page passes WCAG AA, 1 when one fails, 3 when one could not be read."));
const QCommandLineOption
    JsonOption(QStringLiteral("json"),
               QStringLiteral("With --check: the results as a JSON array on standard output."));
const QCommandLineOption
    HtmlOption(QStringLiteral("html"),
               QStringLiteral("With --check: also write a report page to REPORT, with swatches and samples "
                              "of each page's colours."),
               QStringLiteral("REPORT"));
// Takes exactly one value, the colours; the files to write into are the positional arguments.
const QCommandLineOption
    ApplyOption(QStringLiteral("apply"),
                QStringLiteral("Write the colours COLOURS sets into every FILE, without opening a window: "
                               "COLOURS is a BODY tag or a style sheet as Copy Code and Copy as CSS give "
                               "them, or - to read it from standard input."),
                QStringLiteral("COLOURS"));
const QCommandLineOption DryRunOption(
    QStringLiteral("dry-run"),
    QStringLiteral("With --apply: write nothing, and print what would change as a unified diff."));
const QCommandLineOption DarkOption(
    QStringLiteral("dark"),
    QStringLiteral("The colours the page gives a dark desktop: with --print, --check or --apply, or "
                   "for the FILE the window opens."));

// Has to run before parse, which reports an option it has not been told of as an error.
void DescribeCommandLine(QCommandLineParser &parser)
{
    // Qt's own options are written with one dash and whole words: -display, -platform.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Choose the colours of an HTML BODY tag and copy the finished tag.\n"
                       "Given a FILE (a page or a style sheet), starts from the colours it sets;\n"
                       "- reads the page from standard input.\n\n"
                       "With --print, the exit status is 0 when colours were taken, 1 when the page\n"
                       "was read and set none (the defaults are printed), 2 for a command line it\n"
                       "cannot use, 3 when the page could not be read (nothing is printed) and 4\n"
                       "when the colours could not be written to standard output.\n\n"
                       "With --apply, the exit status is 0 when every FILE now shows the colours\n"
                       "(written, or already showing them), 2 for a command line it cannot use, 3\n"
                       "when a FILE could not be read, 4 when one could not be written (or changed\n"
                       "on disk since it was read) and 5 when a page could not be given the\n"
                       "colours. Every FILE is tried; the status is the highest met."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(PrintOption);
    parser.addOption(CheckOption);
    parser.addOption(JsonOption);
    parser.addOption(HtmlOption);
    parser.addOption(ApplyOption);
    parser.addOption(DryRunOption);
    parser.addOption(DarkOption);
    for (const QtOption &qtOption : QtOptions) {
        // An empty value name makes the option a flag, so takesValue carries over into how the
        // line is split.
        QCommandLineOption option(QString::fromLatin1(qtOption.name), QString(),
                                  qtOption.takesValue ? QStringLiteral("value") : QString());
        // Accepted on the command line but left out of --help; --help-all still lists them.
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A page or style sheet to take colours from; with --check, "
                                                "any number of them and of folders; with --apply, any "
                                                "number of them to write into."),
                                 QStringLiteral("[FILE|FOLDER...]"));
}

// With no session bus given, libdbus starts one through dbus-launch for the first caller
// (Qt's menu bar and accessibility bridge each look for one), and that bus lives on with
// the X display after the program ends. Where no session runs there is nobody to talk to,
// so the address names no bus at all. A bus at the usual socket is still found by libdbus.
void StartNoSessionBus()
{
    // An address that is already set, including one that disables the bus, is left as it is.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDirectory.isEmpty() && QFileInfo::exists(runtimeDirectory + QLatin1String("/bus")))
        return;
    // Has an effect only on what connects later, so this must run before QApplication is
    // constructed.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Returns the status so that a caller can report and leave in one statement.
int UsageError(const QString &problem)
{
    std::fprintf(stderr, "colourforge: %s\nTry 'colourforge --help' for more information.\n",
                 qPrintable(problem));
    return UsageStatus;
}

// The colours go to standard output and the note to standard error, so a script can redirect one
// without the other.
int PrintColours(const QString &format, bool dark, const QStringList &files)
{
    if (format != QLatin1String("tag") && format != QLatin1String("css"))
        return UsageError(QStringLiteral("--print takes tag or css, not '%1'").arg(format));
    if (files.size() != 1)
        return UsageError(QStringLiteral("--print takes one FILE, or - for standard input"));
    // The format was checked above, so anything but tag is css here.
    PagePrinter printer(format == QLatin1String("tag") ? PagePrinter::Format::Tag : PagePrinter::Format::Css,
                        dark ? ColourScheme::Dark : ColourScheme::Light);
    const QString &file = files.first();
    const PagePrinter::Printed printed = file == QLatin1String("-")
                                             ? printer.PrintStandardInput()
                                             : printer.PrintFile(QFile::encodeName(file).toStdString());
    // Printed before the outcome is looked at, because for an unreadable page the note is the only
    // explanation given.
    std::fprintf(stderr, "%s\n", printed.note.c_str());
    if (printed.outcome == PagePrinter::Outcome::Unreadable)
        return UnreadableStatus;
    // A full disk or a closed pipe shows only here: the output is buffered until the flush.
    std::fwrite(printed.output.data(), 1, printed.output.size(), stdout);
    std::fputc('\n', stdout);
    // ferror is asked as well because a write may have failed earlier, when the buffer filled, and
    // left the last flush nothing to report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "colourforge: cannot write the colours to standard output: %s\n",
                     std::strerror(errno));
        return UnwritableStatus;
    }
    // A page that set no colours has still had output printed; only the status tells a script the
    // difference.
    return printed.outcome == PagePrinter::Outcome::Took ? TookStatus : NothingTakenStatus;
}

// The arguments as the bytes given, which name files even where they are no UTF-8; QString
// would have put U+FFFD in their place. Each is found in argv by its decoded text, in order.
std::vector<std::string> GivenBytes(int argc, char *argv[], const QStringList &arguments)
{
    std::vector<std::string> given;
    // Starts past the program name and only moves forward. For "colourforge --apply c.css a.html
    // b.html" and the files a.html and b.html, it skips to 3 for the first and takes 4 for the
    // second.
    int index = 1;
    for (const QString &argument : arguments) {
        // Must decode the same way main does when it fills the parser's arguments, or the texts
        // would not match.
        while (index < argc && QString::fromLocal8Bit(argv[index]) != argument)
            ++index;
        // Stepping past the match gives a name listed twice its own second entry. With no match
        // left, the decoded text is encoded again as the best remaining form.
        given.emplace_back(index < argc ? argv[index++] : QFile::encodeName(argument).toStdString());
    }
    return given;
}

// --apply cannot be set here, since main handles it first; --print is the one other mode left to
// rule out.
int CheckSite(const QCommandLineParser &parser, const std::vector<std::string> &paths)
{
    if (parser.isSet(PrintOption))
        return UsageError(QStringLiteral("--check and --print do not go together"));
    if (paths.empty())
        return UsageError(QStringLiteral("--check takes at least one FILE or FOLDER"));
    SiteCheckOptions options;
    options.dark = parser.isSet(DarkOption);
    options.json = parser.isSet(JsonOption);
    if (parser.isSet(HtmlOption)) {
        // The option can be given with an empty value, as in "--html=", which names no file to
        // write.
        if (parser.value(HtmlOption).isEmpty())
            return UsageError(QStringLiteral("--html takes the name of the report to write"));
        options.htmlReport = QFile::encodeName(parser.value(HtmlOption)).toStdString();
    }
    return RunSiteCheck(paths, options, stdout, stderr);
}

// Everything that can be wrong with the command line or the colours is settled before RunApply is
// called, so such a mistake leaves every file untouched.
int ApplyColours(const QCommandLineParser &parser, const std::vector<std::string> &files)
{
    for (const QCommandLineOption &option : {CheckOption, PrintOption, JsonOption, HtmlOption})
        if (parser.isSet(option))
            return UsageError(
                QStringLiteral("--apply and --%1 do not go together").arg(option.names().first()));
    if (files.empty())
        return UsageError(QStringLiteral("--apply takes at least one FILE to write into"));
    // Standard input can supply the colours but cannot be written back to, so "-" is refused among
    // the targets.
    for (const std::string &file : files)
        if (file == "-")
            return UsageError(QStringLiteral("--apply writes into files: - names none"));
    // The value is either the colours themselves or "-", which is replaced below by what standard
    // input holds.
    std::string text = QFile::encodeName(parser.value(ApplyOption)).toStdString();
    if (text == "-") {
        // Reading from a terminal would look like a hang, as the program would silently wait for
        // typing.
        if (::isatty(STDIN_FILENO))
            return UsageError(
                QStringLiteral("--apply - reads the colours from standard input, which is a terminal "
                               "here: pipe them in (echo '<BODY BGCOLOR=\"#FFF8E7\">' | colourforge "
                               "--apply - page.html)"));
        const PageFile input = ReadStandardInput();
        // Reported as a usage error, status 2, because status 3 of --apply is kept for a FILE that
        // could not be read.
        if (!input.Read())
            return UsageError(QStringLiteral("cannot read the colours from standard input: %1")
                                  .arg(QString::fromStdString(FileProblemText(input))));
        text = input.text;
    }
    // Empty when the text sets none of the five attributes; going on would leave nothing to write.
    const std::optional<ColoursToWrite> colours = ColoursToApply(text);
    if (!colours)
        return UsageError(QStringLiteral("--apply: the colours given set none of BGCOLOR, TEXT, LINK, ALINK "
                                         "and VLINK; give a BODY tag or a style sheet, as Copy Code or "
                                         "Copy as CSS give them"));
    ApplyOptions options;
    options.dark = parser.isSet(DarkOption);
    options.dryRun = parser.isSet(DryRunOption);
    return RunApply(*colours, files, options, stdout, stderr);
}

// The order of construction and destruction matters here: the inner block ends the window and then
// the application, while standardInput and keeper outlive both.
int RunWindow(int argc, char *argv[], const QStringList &files, ColourScheme scheme)
{
    // Read before the window opens: a page piped in is there at once, and a terminal would
    // wait for typing nobody expects.
    PageFile standardInput;
    // For a named file, or none, standardInput stays as constructed, and the callback below does
    // not use it.
    if (!files.isEmpty() && files.first() == QLatin1String("-")) {
        if (::isatty(STDIN_FILENO))
            return UsageError(
                QStringLiteral("- reads a page from standard input, which is a terminal here: "
                               "pipe a page in (colourforge - < page.html) or give its file name"));
        standardInput = ReadStandardInput();
    }
    // Before QApplication, whose start-up is where the bus is first looked for.
    StartNoSessionBus();
    int status = 0;
    // Declared outside the block so that it can be started after QApplication is gone.
    ClipboardKeeper keeper;
    {
        // Must stand before QApplication, whose constructor ends the program itself when no
        // display can be reached; once the constructor has returned, the guard is released.
        DisplayFailureGuard displayFailure;
        QApplication app(argc, argv);
        displayFailure.Release();
        QGuiApplication::setDesktopFileName(QStringLiteral("org.colourforge.ColourForge"));
        // QApplication takes ownership of the style and deletes it.
        QApplication::setStyle(new LeanStyle);
        QApplication::setFont(ControlFont());
        QuitOnSignals(app);
        // Declared after app and so destroyed before it, as widgets need the application object to
        // be alive.
        MainWindow window;
        window.show();
        // A single shot of 0 ms runs from the event loop, so not before exec. With window as its
        // context it is dropped if the window goes first. Capturing standardInput by reference
        // holds because this function does not return until exec has.
        if (!files.isEmpty())
            // After the normal start-up, once the window is up for the note to stand beside.
            QTimer::singleShot(0, &window, [&window, file = files.first(), &standardInput, scheme] {
                const bool took = file == QLatin1String("-")
                                      ? window.TakeColoursFromStandardInput(standardInput)
                                      : window.TakeColoursFromFile(file, scheme);
                // The window stays open after a failure; the note is repeated here for whoever
                // started the program from a terminal.
                if (!took)
                    std::fprintf(stderr, "colourforge: %s\n", qPrintable(window.LastNote()));
            });
        status = app.exec();
        // Taken while the application still exists, because the clipboard cannot be asked through
        // Qt after its destructor.
        keeper = ClipboardKeeper::AtQuit();
    }
    // QApplication's destructor has handed the clipboard to a clipboard manager if one
    // runs; where none does, the keeper serves a tag copied just before quitting.
    keeper.Start();
    // The event loop's status; starting the keeper does not change it.
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // Name and version are static settings that need no application object; the help and version
    // texts use them.
    QCoreApplication::setApplicationName(QStringLiteral("colourforge"));
    QCoreApplication::setApplicationVersion(QStringLiteral(COLOURFORGE_VERSION));

    QCommandLineParser parser;
    DescribeCommandLine(parser);
    QStringList arguments;
    // The program name goes in too: parse expects it as the first entry and skips it.
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    // Unlike process, parse only reports a mistake, which leaves the wording and exit status to
    // UsageError.
    if (!parser.parse(arguments))
        return UsageError(parser.errorText());

    // Help and version answer without a display, naming the program as it is installed
    // rather than by the path it was started with.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(QStringLiteral("version"))) {
        // A writable array, because argv entries are char pointers that are not const.
        char programName[] = "colourforge";
        std::vector<char *> named(argv, argv + argc);
        named[0] = programName;
        // QCoreApplication keeps a reference to the count and the pointer to the arguments, so
        // both have to be locals that outlive app.
        int namedCount = argc;
        QCoreApplication app(namedCount, named.data());
        // For help and version, process prints the text and exits the program itself.
        parser.process(app);
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    // Comes first because ApplyColours names every option that conflicts with it; the checks below
    // can then assume --apply is absent.
    if (parser.isSet(ApplyOption))
        return ApplyColours(parser, GivenBytes(argc, argv, files));
    if (parser.isSet(DryRunOption))
        return UsageError(QStringLiteral("--dry-run goes with --apply"));
    // Before the test for --json and --html, which are valid only with --check.
    if (parser.isSet(CheckOption))
        return CheckSite(parser, GivenBytes(argc, argv, files));
    for (const QCommandLineOption &option : {JsonOption, HtmlOption})
        if (parser.isSet(option))
            return UsageError(QStringLiteral("--%1 goes with --check").arg(option.names().first()));
    // An extra FILE is left for PrintColours to refuse, as its message differs from the window's.
    if (parser.isSet(PrintOption))
        return PrintColours(parser.value(PrintOption), parser.isSet(DarkOption), files);
    // Only the window is left at this point, and without a FILE it has no page to which a dark
    // scheme could apply.
    if (parser.isSet(DarkOption) && files.isEmpty())
        return UsageError(QStringLiteral("--dark goes with --print, --check, --apply or a FILE"));
    if (files.size() > 1)
        return UsageError(QStringLiteral("one FILE at most"));
    return RunWindow(argc, argv, files, parser.isSet(DarkOption) ? ColourScheme::Dark : ColourScheme::Light);
}
