#pragma once

#include <cstdint>

// A colour as eight bits per component, as the codes and boxes show it.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The colour value the model computes: red + 256 * green + 65536 * blue.
constexpr std::int32_t ColourValueOf(Rgb colour)
{
    return colour.red + 256 * colour.green + 65536 * colour.blue;
}

constexpr Rgb RgbOfColourValue(std::int32_t value)
{
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}
