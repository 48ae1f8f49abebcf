#pragma once

#include "rgb.h"

#include <array>

// The colours Chromium shows a page that sets none of them, in attribute order: a colour the
// page leaves unset is checked as the reader sees it. They are not the window's defaults.
inline constexpr std::array<Rgb, 5> UnsetColours{{
    {0xFF, 0xFF, 0xFF}, // BGCOLOR
    {0x00, 0x00, 0x00}, // TEXT
    {0x00, 0x00, 0xEE}, // LINK
    {0xFF, 0x00, 0x00}, // ALINK
    {0x55, 0x1A, 0x8B}, // VLINK
}};
