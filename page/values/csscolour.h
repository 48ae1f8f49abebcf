#pragma once

#include "values/colourcontext.h"
#include "values/rgba.h"

#include <optional>
#include <string_view>

// What a CSS value gives as a colour.
enum class CssColourKind {
    Colour,        // `colour` holds it; "transparent" is a colour with alpha 0
    CurrentColour, // the value is currentcolor itself; `colour` holds the context's
    Inherit,       // the CSS-wide keywords, which only the cascade resolves
    Initial,
    Unset,
    Revert,
    RevertLayer,
    Unreadable // no colour: the declaration is invalid
};

struct CssColour {
    CssColourKind kind = CssColourKind::Unreadable;
    Rgba colour;
    friend bool operator==(const CssColour &, const CssColour &) = default;
};

// The value of `color` or `background-color`, every syntax Chromium reads: keywords, system
// colours, hex, rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch(), color(), color-mix(),
// light-dark(), relative colours and calc() in their channels. The value has var() already
// substituted and no "!important"; comments count as nothing.
CssColour ParseCssColour(std::string_view value, const ColourContext &context = {});

// The colour part of the `background` shorthand. One without a colour sets the background
// colour to transparent.
CssColour ParseCssBackgroundColour(std::string_view value, const ColourContext &context = {});

// The image the top layer of `background` or `background-image` shows: a gradient, with the
// average of its colour stops (each stop weighing the same, translucent ones by their
// alpha), or another image (url(), image-set() …) whose colours are unknown. Nothing for
// `none` or a value that cannot be read.
struct CssBackgroundImage {
    bool gradient = false;
    Rgba average{0, 0, 0, 0}; // of a gradient
};
std::optional<CssBackgroundImage> ParseCssBackgroundImage(std::string_view value,
                                                          const ColourContext &context = {});
