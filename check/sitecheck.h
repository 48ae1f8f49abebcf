#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The site check as the command line runs it: finds the pages below the paths given,
// checks them on every core, writes the plain or the JSON report to `out`, and the HTML
// report to its file when one is asked for.
struct SiteCheckOptions {
    bool dark = false; // pages read with the dark colour-scheme preference
    bool json = false; // JSON on `out` instead of the plain report
    std::optional<std::string> htmlReport;
    unsigned workers = 0; // 0: one per core
};

// The exit status (see checksummary.h). Progress goes to `err` when it is a terminal, and so
// does why a report could not be written.
int RunSiteCheck(const std::vector<std::string> &paths, const SiteCheckOptions &options, std::FILE *out,
                 std::FILE *err);
