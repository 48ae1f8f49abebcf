#pragma once

#include "values/rgba.h"

// What a colour value may depend on beyond its own text.
struct ColourContext {
    // The element's `color`; for a value of `color` itself, the inherited one.
    Rgba currentColour{0, 0, 0, 1};
    // The element's used colour scheme is dark: light-dark() takes its second colour and
    // system colours take their dark values.
    bool dark = false;
    // The page is in quirks mode, where hex digits without their '#' are a colour too.
    bool quirks = false;
};
