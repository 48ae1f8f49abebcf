#pragma once

#include <string_view>

// A colour with its opacity, each channel 0-255 and alpha 0-1, before it is painted.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    friend bool operator==(const Rgba &, const Rgba &) = default;
};

// What a colour value stands for once var() is substituted: a colour, or one of the
// keywords whose colour the cascade works out.
struct ColourValue {
    enum class Kind { Colour, CurrentColour, Inherit, Initial, Unset, Revert, Unreadable };
    Kind kind = Kind::Unreadable;
    Rgba colour; // for Colour
};

// What the element's colours stand on: its current colour and whether it is shown in a
// dark colour scheme.
struct ColourContext {
    Rgba currentColour;
    bool dark = false;
};

// The value of `color` or `background-color`. Every call of the colour value parser goes
// through here.
ColourValue ReadColourValue(std::string_view value, const ColourContext &context);

// The colour the `background` shorthand sets; one without a colour sets transparent.
ColourValue ReadBackgroundValue(std::string_view value, const ColourContext &context);
