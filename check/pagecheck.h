#pragma once

#include "checkpair.h"
#include "rgb.h"

#include <array>
#include <optional>
#include <string>

class SuggestionMemo;

// What the site check found for one page or style sheet.
struct PageCheck {
    // One pair's contrast and its verdict at each level.
    struct Pair {
        double ratio = 1;
        std::array<bool, 2> passes{}; // by level: AA, AAA
        // By level, the nearest colour on the first colour's lightness line with which the pair
        // passes: the first colour itself where it passes, none where no colour of the line does.
        std::array<std::optional<Rgb>, 2> suggestions;
    };

    std::string file;                // as given, or as found below a folder given
    std::string error;               // not empty: it could not be read, and why; nothing below is set
    std::array<Rgb, 5> colours{};    // in attribute order, each as the page shows it
    std::array<bool, 5> setByPage{}; // false where the page leaves it to Chromium's own
    std::array<Pair, 7> pairs{};     // in the order of CheckPairs

    // Every pair passes at the level.
    bool Passes(ReadableLevel level) const;
};

// The check of the colours a page sets; an unset colour is checked as Chromium shows it.
PageCheck CheckColours(std::string file, const std::array<std::optional<Rgb>, 5> &colours,
                       SuggestionMemo &memo);

// A page or style sheet read as the window reads a file, then checked.
PageCheck CheckFile(const std::string &path, bool dark, SuggestionMemo &memo);
