#pragma once

#include "files/pagefile.h"
#include "pageproblem.h"
#include "rgb.h"
#include "valueplace.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SheetLoader;

// One colour attribute as the page shows it.
struct FoundColour {
    std::optional<Rgb> colour;
    std::optional<PageProblem> problem; // without a colour: why a value that was there was not taken
    std::optional<PageProblem> remark;  // with a colour: it was translucent and is shown blended
    std::string source;                 // where it was set: empty for the page, or a linked sheet's path
    // The value that decided it, then each custom property a var() in it took, in turn; a
    // value the page does not hold as written (with character references, or in a UTF-16
    // page) has no place.
    std::vector<ValuePlace> places = {};
    // With ReadOptions::describeRules: the rule or style attribute of the deciding value.
    std::optional<DecidingRule> rule = std::nullopt;
};

// What most of the page's own links show, when that is not the colour of a link of its own
// added at the end of the body, which LINK is: a rule for `.content a` gives the user's
// links elsewhere nothing of it.
struct OwnLinksColour {
    Rgb colour;
    // Where the colour comes from: a rule for links inside something ("inside .content"),
    // any other rule ("styled by a.external"), or the links' style attributes. Without a
    // place, the browser's own colour in a colour scheme of their own.
    enum class Place { Inside, Rule, StyleAttributes, Browser };
    Place place = Place::Browser;
    std::string selector;  // what they are inside of, or the rule's selector, as written
    std::size_t count = 0; // the links that show it
    std::size_t total = 0; // the links looked at
};

struct PageColours {
    std::array<FoundColour, 5> attributes;  // in attribute order: BGCOLOR, TEXT, LINK, ALINK, VLINK
    std::vector<PageProblem> sheetProblems; // linked style sheets that were not read, each once
    std::optional<PageProblem> refusal;     // the text was not read at all
    std::optional<OwnLinksColour> ownLinks = std::nullopt;
};

struct ReadOptions {
    bool dark = false;             // the page as shown with the dark colour-scheme preference
    SheetLoader *loader = nullptr; // for a page read from a file: its linked style sheets
    bool styleSheet = false;       // the text is a style sheet (a .css file), whatever it holds
    bool xml = false;              // the page is XHTML (an .xhtml file), which has no quirks mode
    // Also say how each deciding rule stands (FoundColour::rule), which costs a look at every
    // element of the page.
    bool describeRules = false;
};

// The colours a desktop browser window shows for the page's body, and for a link directly
// in the body unvisited, visited and being clicked: HTML's legacy BODY attributes, then
// CSS from <style> elements, linked style sheets and style attributes, with selectors,
// custom properties, @media, @supports, @layer and nesting as Chromium reads them. Text
// without a <body> tag or a style sheet is read as a style sheet, and so is all text when
// the options say it is one. UTF-8, or UTF-16 with a
// byte order mark. Time is linear in the text's length; any bytes at all are safe.
PageColours ReadPageColours(std::string_view text, const ReadOptions &options = {});
