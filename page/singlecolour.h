#pragma once

#include "rgb.h"

#include <optional>
#include <string>
#include <string_view>

// One colour as a user pastes it into a row: what it gives, or why it gives none.
struct SingleColour {
    std::optional<Rgb> colour;
    std::string problem;  // a clause that reads on its own: "“abc” is not a colour"
    bool blended = false; // the colour was see-through and is shown over `below`
};

// The text, trimmed, read as one CSS colour; a hex code may leave out its "#". A colour
// that is not opaque is blended over `below`, the colour it will be seen on.
SingleColour ReadSingleColour(std::string_view text, Rgb below);
