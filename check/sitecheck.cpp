/*
 * One check runs from start to end here: the HTML report is opened, the targets are found, the
 * runner checks them, and the reports are finished and closed. The two callbacks given to the
 * runner share the summary, the reports and the progress line by reference and take no lock, so
 * they must not run at the same time. The summary sets the exit status unless a report could not
 * be written.
 */
#include "sitecheck.h"

#include "checkrunner.h"
#include "checksummary.h"
#include "htmlreport.h"
#include "jsonreport.h"
#include "outputfile.h"
#include "plainreport.h"
#include "progressline.h"
#include "reporttext.h"

#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

int RunSiteCheck(const std::vector<std::string> &paths, const SiteCheckOptions &options, std::FILE *out,
                 std::FILE *err)
{
    OutputFile output(out, "standard output");
    std::optional<OutputFile> reportFile;
    std::optional<FileIdentity> reportIdentity;
    // The report is opened before the search, so a path that cannot be written ends the run before
    // a page is checked.
    if (options.htmlReport) {
        reportFile.emplace(*options.htmlReport);
        if (!reportFile->OpenError().empty()) {
            std::fprintf(err, "colourforge: cannot write %s\n", PlainText(reportFile->OpenError()).c_str());
            return WriteFailedStatus;
        }
        // Device and inode identify the report under whatever path the search meets it. If fstat
        // fails the identity stays empty and the check goes on.
        struct stat status {};
        if (::fstat(::fileno(reportFile->Stream()), &status) == 0)
            reportIdentity = FileIdentity{status.st_dev, status.st_ino};
    }
    const std::vector<CheckTarget> targets = FindCheckTargets(paths, reportIdentity);
    // The run goes on with no targets, so the reports are still written, with zero counts.
    if (targets.empty())
        std::fprintf(err, "colourforge: no pages or style sheets found\n");

    std::vector<std::unique_ptr<CheckReport>> reports;
    if (options.json)
        reports.push_back(std::make_unique<JsonReport>(output));
    else
        reports.push_back(std::make_unique<PlainReport>(output));
    if (reportFile)
        reports.push_back(std::make_unique<HtmlReport>(*reportFile, *options.htmlReport, options.dark));

    const bool progressShown = ::isatty(::fileno(err)) == 1;
    // Plain output to the same terminal scrolls; the progress line is erased before it.
    const bool sharedTerminal = progressShown && ::isatty(::fileno(out)) == 1;
    ProgressLine progress(err);
    CheckSummary summary;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown; at least one worker is asked
    // for even then.
    CheckRunner runner({options.dark, options.workers > 0 ? options.workers : std::max(cores, 1u)});
    runner.Run(
        targets,
        [&](const PageCheck &check) {
            if (sharedTerminal)
                progress.Erase();
            summary.Add(check);
            for (const std::unique_ptr<CheckReport> &report : reports)
                report->AddPage(check);
            // The JSON goes to a file or a program: the log should still say what was not read.
            if (options.json && !check.error.empty()) {
                progress.Erase();
                std::fprintf(err, "colourforge: %s could not be read: %s\n", PlainText(check.file).c_str(),
                             PlainText(check.error).c_str());
            }
        },
        [&](std::size_t done, std::size_t total) {
            if (!progressShown)
                return;
            // Page text still in the buffer of `out` would otherwise reach the terminal later, on
            // top of the progress line.
            if (sharedTerminal)
                std::fflush(out);
            progress.Show(done, total);
        });
    progress.Erase();
    for (const std::unique_ptr<CheckReport> &report : reports)
        report->Finish(summary);

    int status = summary.ExitStatus();
    for (OutputFile *file : {&output, reportFile ? &*reportFile : nullptr}) {
        if (!file)
            continue;
        // Buffered text may fail to be written only at the close, so both files are closed and
        // asked, and one failure replaces the status.
        if (const std::string error = file->Close(); !error.empty()) {
            std::fprintf(err, "colourforge: cannot write %s\n", PlainText(error).c_str());
            status = WriteFailedStatus;
        }
    }
    return status;
}
