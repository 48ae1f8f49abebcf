/*
 * One entry of a name list: its text and colour.
 */
#pragma once

#include <cstdint>
#include <string_view>

struct NamedColour {
    std::string_view displayText;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
