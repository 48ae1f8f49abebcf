#pragma once

#include "rgb.h"

#include <string_view>

// What a CSS value gives as a colour. Unreadable covers both what is no colour at all and
// what only a browser can work out (var(), currentcolor, inherit, lab() and the like).
enum class CssColourKind { Opaque, NotOpaque, Unreadable };

struct CssColour {
    CssColourKind kind = CssColourKind::Unreadable;
    Rgb colour; // when Opaque
    friend bool operator==(const CssColour &, const CssColour &) = default;
};

// The value of `color` or `background-color`: a keyword, "transparent", #rgb, #rgba,
// #rrggbb, #rrggbbaa, rgb()/rgba() or hsl()/hsla() in the comma or the space syntax.
// Comments count as nothing; the value has no "!important".
CssColour ParseCssColour(std::string_view value);

// The colour of the `background` shorthand. One without a colour sets the background
// colour to transparent, so it is NotOpaque.
CssColour ParseCssBackgroundColour(std::string_view value);
