#pragma once

#include "attribute.h"
#include "rgb.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

// The contrast a colour must reach against another.
struct ContrastNeed {
    Rgb against;
    double minimum; // a WCAG 2 ratio, compared exactly: 4.499 does not reach 4.5
};

// The colour itself when it reaches every need; otherwise, of the colours on its lightness
// line that reach them all, the nearest to it in Oklab; none when no colour on the line does.
std::optional<Rgb> NearestReadable(Rgb colour, std::span<const ContrastNeed> needs);

bool ReachesAll(Rgb colour, std::span<const ContrastNeed> needs);

enum class ReadableLevel { AA, AAA };

// The least contrast normal text needs on its background at a level: 4.5:1 or 7:1.
double TextMinimum(ReadableLevel level);

// What one row's colour must reach at a level, given the five colours in attribute order:
// the body text its minimum on the background; a link the same, and 3:1 against the body
// text. The background has no needs of its own.
std::vector<ContrastNeed> NeedsOfRow(Attribute row, const std::array<Rgb, 5> &colours, ReadableLevel level);

// What the background must reach for a link row that cannot reach its needs by itself:
// the link's minimum on it, without leaving the body text below its own.
std::vector<ContrastNeed> BackgroundNeedsFor(Attribute link, const std::array<Rgb, 5> &colours,
                                             ReadableLevel level);
