#pragma once

#include "rgb.h"

#include <optional>
#include <string>
#include <string_view>

// One colour as a user types or pastes it.
struct SingleColour {
    std::optional<Rgb> colour;
    std::string problem;  // why there is no colour, when there is none
    bool blended = false; // the colour had alpha and is shown over `below`
};

// Reads one colour: surrounding whitespace aside, a hex code of 3, 4, 6 or 8 digits with or
// without '#', or any CSS colour value (names, rgb(), hsl(), hwb(), oklch(), …), light scheme.
// A colour with alpha is painted over `below`, as a browser paints it.
SingleColour ReadSingleColour(std::string_view text, Rgb below);
