#pragma once

#include "files/pagesave.h"
#include "writer/pagewriter.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// One page file given colours: what became of it.
struct AppliedPage {
    enum class Outcome {
        Written,    // the file now holds the page with the colours
        WouldWrite, // a dry run: `diff` says what writing would change
        Unchanged,  // the page already shows them: nothing was written
        Refused,    // the page cannot be given them: nothing was written
        Unreadable, // the file could not be read
        Unwritable, // the file could not be written, or changed on disk since it was read
    };
    Outcome outcome = Outcome::Unchanged;
    // Written, WouldWrite, Unchanged, Refused: what the writer made of the page, without its text.
    WrittenPage written;
    std::string reason; // Unreadable, Unwritable: lower case, to follow a colon
    std::string diff;   // WouldWrite: a unified diff of the file, named as given
};

// What a page given colours and a save of it came to; `saved` counts only for a page written.
AppliedPage PageApplied(WrittenPage written, const SavedPage &saved);

// Reads the page or style sheet at `path` as the window reads a file (its linked sheets
// included, in the dark scheme with `dark`), writes the colours into it and, unless this is a
// dry run, saves it over the file it was read from (SavePage): unless it changed on disk since.
AppliedPage ApplyColoursToFile(const std::string &path, const ColoursToWrite &colours, bool dark,
                               bool dryRun = false);

// The one sentence that says what became of the file, named `file` as the user knows it; for
// a page the writer wrote, left or refused, the window's own words (WrittenPageNote):
//   Wrote BGCOLOR, LINK into page.html: 2 values changed.
//   Would write BGCOLOR, LINK into page.html: 2 values would change.
//   page.html already shows these colours: nothing was written.
//   page.html was not written: <reason>.
//   page.html could not be read: <reason>.
//   page.html could not be written: <reason>.
// The attributes in the order of the BODY tag: BGCOLOR, TEXT, LINK, ALINK, VLINK. With
// `dark`, the colours were written for the dark scheme, and the sentence says so.
std::string ApplyNote(std::string_view file, const AppliedPage &applied, bool dark = false);
