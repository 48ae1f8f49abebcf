/*
 * Runs the colours over a list of files and boils the results down to one exit status. Diffs go to
 * `out` and sentences to `err`, so the two can be redirected apart. A file that fails raises the
 * status but does not end the loop, and neither does a failed write to `out`.
 */
#include "applyrun.h"

#include "applypage.h"
#include "files/pagefile.h"
#include "reporttext.h"

#include <algorithm>
#include <cerrno>

namespace {

int StatusOf(AppliedPage::Outcome outcome)
{
    switch (outcome) {
    case AppliedPage::Outcome::Written:
    case AppliedPage::Outcome::WouldWrite:
    case AppliedPage::Outcome::Unchanged:
        return AppliedStatus;
    case AppliedPage::Outcome::Unreadable:
        return ApplyUnreadableStatus;
    case AppliedPage::Outcome::Unwritable:
        return ApplyUnwritableStatus;
    case AppliedPage::Outcome::Refused:
        return ApplyRefusedStatus;
    }
    // A value outside the enumerators counts as the highest status, not as success.
    return ApplyRefusedStatus;
}

} // namespace

std::optional<ColoursToWrite> ColoursToApply(std::string_view text)
{
    const PageColours found = ReadPageColours(text);
    if (found.refusal)
        return std::nullopt;
    ColoursToWrite colours;
    bool any = false;
    for (std::size_t index = 0; index < colours.size(); ++index) {
        // Both arrays are walked by the same index, so their attributes must be in the same order.
        // An attribute the text does not set stays empty.
        colours[index] = found.attributes[index].colour;
        any = any || colours[index].has_value();
    }
    if (!any)
        return std::nullopt;
    return colours;
}

int RunApply(const ColoursToWrite &colours, const std::vector<std::string> &files,
             const ApplyOptions &options, std::FILE *out, std::FILE *err)
{
    int status = AppliedStatus;
    bool outFailed = false;
    int outError = 0;
    for (const std::string &file : files) {
        const AppliedPage applied = ApplyColoursToFile(file, colours, options.dark, options.dryRun);
        // Statuses 3, 0 and 5 give 5, in whatever order the files come.
        status = std::max(status, StatusOf(applied.outcome));
        if (!applied.diff.empty() && !outFailed &&
            std::fwrite(applied.diff.data(), 1, applied.diff.size(), out) != applied.diff.size()) {
            outFailed = true;
            // Kept at once, since the calls that follow may overwrite errno.
            outError = errno;
        }
        // Only the sentence gets the escaped name; the file is opened by the name as given.
        std::fprintf(err, "%s\n", ApplyNote(PlainText(file), applied, options.dark).c_str());
        std::fflush(err);
    }
    // A full disk or a closed pipe may show only here: the diff is buffered until the flush.
    if (!outFailed && (std::fflush(out) != 0 || std::ferror(out))) {
        outFailed = true;
        outError = errno;
    }
    if (outFailed) {
        std::fprintf(err, "colourforge: cannot write standard output: %s\n",
                     SystemErrorText(outError).c_str());
        // Raises 0 or 3 to 4, but leaves a refusal's 5.
        status = std::max(status, ApplyUnwritableStatus);
    }
    return status;
}
