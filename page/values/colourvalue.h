#pragma once

#include "values/colourcontext.h"
#include "values/rgba.h"

#include <string_view>

// What a colour value stands for once var() is substituted: a colour, or one of the
// keywords whose colour the cascade works out.
struct ColourValue {
    enum class Kind { Colour, CurrentColour, Inherit, Initial, Unset, Revert, RevertLayer, Unreadable };
    Kind kind = Kind::Unreadable;
    Rgba colour{0, 0, 0, 0}; // for Colour
};

// The value of `color` or `background-color`. Every call of the colour value parser goes
// through here.
ColourValue ReadColourValue(std::string_view value, const ColourContext &context);

// The colour the `background` shorthand sets; one without a colour sets transparent.
ColourValue ReadBackgroundValue(std::string_view value, const ColourContext &context);
