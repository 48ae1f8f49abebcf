#pragma once

#include "rgb.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One colour attribute as a page sets it.
struct FoundColour {
    std::optional<Rgb> colour;
    std::string problem; // empty, or why a value that was there was not taken
};

struct PageColours {
    std::array<FoundColour, 5> attributes; // in attribute order: BGCOLOR, TEXT, LINK, ALINK, VLINK
    std::string refusal;                   // non-empty: the text was not read at all
};

// The largest text read; anything longer is refused whole.
inline constexpr std::size_t LargestPage = std::size_t{16} * 1024 * 1024;

// The colours a browser gives the page's body and links: from the first <body> start tag's
// BGCOLOR, TEXT, LINK, ALINK and VLINK (HTML's legacy colour values), overridden by CSS for
// body, a, a:link, a:visited and a:active in <style> elements and the tag's style attribute.
// Text without a <body> tag or <style> element is read as a style sheet. Time is linear in
// the text's length; any bytes at all are safe.
PageColours ReadPageColours(std::string_view text);
