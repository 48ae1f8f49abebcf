#pragma once

#include "pagecolourreader.h"
#include "rgb.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The colours to give a page, in attribute order (BGCOLOR, TEXT, LINK, ALINK, VLINK); an
// attribute without one keeps what the page shows.
using ColoursToWrite = std::array<std::optional<Rgb>, 5>;

// What a browser shows in the light scheme where a page sets no colour: a colour asked for
// that is already shown so needs nothing written.
inline constexpr Rgb BrowserLightColours[] = {
    {255, 255, 255}, {0, 0, 0}, {0, 0, 0xEE}, {0xFF, 0, 0}, {0x55, 0x1A, 0x8B}};

// A page with new colours written into it, or why it was left as it was.
struct WrittenPage {
    enum class Outcome {
        Written,   // `text` is the page with the colours
        Unchanged, // the page already shows them: nothing to write
        Refused,   // the page cannot be given them; `reason` says why
    };
    Outcome outcome = Outcome::Unchanged;
    std::string text;
    std::array<bool, 5> changed{}; // the attributes whose colours the page now shows differently
    std::size_t valuesChanged = 0; // values rewritten where they stand, plus rules or attributes added
    std::string reason;            // lower case, to follow a colon: "the page was not read: …"
};

// The page, changed as little as it can be so that a browser shows it with the colours:
// each value rewritten where the page decides it when that place decides nothing else, in
// the page's own notation; otherwise a BODY attribute, or a rule in one <style> element of
// the program's own after the page's other styles (in a style sheet: a marked block at its
// end), as strong as it must be to win and no stronger. Every other byte stays as it was.
// With `options.dark`, the colours for a desktop that prefers dark, the light ones kept.
// What is written is read again before it is given back: it shows exactly the colours, or
// the page is refused.
WrittenPage WriteColoursIntoPage(std::string_view page, const ColoursToWrite &colours,
                                 const ReadOptions &options = {});

// What a write did, for the user: "Wrote BGCOLOR, LINK into page.html: 2 values changed.",
// "page.html already shows these colours: nothing was written.", or why it was not written.
std::string WrittenPageNote(const WrittenPage &written, std::string_view shownName, bool dark = false);
