#pragma once

#include "writer/pagewriter.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The exit statuses of colourforge --apply; of several files, the highest met. 2 is the
// command line's own: one the program cannot use.
inline constexpr int AppliedStatus = 0; // every file shows the colours, written or already
inline constexpr int ApplyUnreadableStatus = 3;
inline constexpr int ApplyUnwritableStatus = 4; // a file, or standard output with --dry-run
inline constexpr int ApplyRefusedStatus = 5;    // a page could not be given the colours

// The colours a BODY tag or a style sheet sets, as Copy Code and Copy as CSS write them, read
// as a page would be: the attributes it sets, and nothing when it sets none.
std::optional<ColoursToWrite> ColoursToApply(std::string_view text);

struct ApplyOptions {
    bool dark = false;   // the colours for a desktop that prefers dark, the light ones kept
    bool dryRun = false; // a unified diff of each file on `out` instead of writing it
};

// Gives every file the colours, in the order given, each whatever became of the others: one
// sentence for each on `err` (ApplyNote), names with control characters escaped. Returns the
// exit status.
int RunApply(const ColoursToWrite &colours, const std::vector<std::string> &files,
             const ApplyOptions &options, std::FILE *out, std::FILE *err);
