#pragma once

// The window layout is kept in twips. At 96 dots per inch a pixel is 15 twips; Qt's
// logical pixels are 96-dpi pixels that high-DPI scaling multiplies, so the layout stays
// exact on any screen.
inline constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips)
{
    return twips / TwipsPerPixel;
}
