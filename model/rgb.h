#pragma once

#include <cstdint>

// A colour as eight bits per component, as the codes and boxes show it.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};
