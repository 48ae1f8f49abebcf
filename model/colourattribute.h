#pragma once

#include <array>
#include <cstdint>
#include <string>

// One attribute's state. The component texts are not here: they live in the view's boxes.
struct ColourAttribute {
    std::array<std::string, 3> hexPairs;
    std::string code;
    std::int32_t colour = 0;
    friend bool operator==(const ColourAttribute &, const ColourAttribute &) = default;
};
