#pragma once

#include "rgb.h"

#include <cstdio>
#include <optional>
#include <string>

// "RRGGBB", or "none": what a failing row prints and what the tables write.
inline std::string RgbText(const std::optional<Rgb> &colour)
{
    if (!colour)
        return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour->red, colour->green, colour->blue);
    return text;
}
