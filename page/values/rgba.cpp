#include "values/rgba.h"

#include <algorithm>
#include <cmath>

namespace {

// Chromium clips each channel into sRGB's range, then rounds half up to eight bits.
std::uint8_t EightBits(double fraction)
{
    if (!(fraction > 0))
        return 0;
    // In single precision, as Skia takes the colour.
    return static_cast<std::uint8_t>(
        std::min(std::floor(static_cast<float>(fraction) * 255.0f + 0.5f), 255.0f));
}

// Skia's exact rounding of a * b / 255 for eight-bit values.
int MultiplyDivide255Round(int a, int b)
{
    const int product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

} // namespace

Rgb Displayed(const Rgba &colour)
{
    return {EightBits(colour.red), EightBits(colour.green), EightBits(colour.blue)};
}

Rgb CompositeOver(const Rgba &colour, Rgb below)
{
    const int alpha = EightBits(colour.alpha);
    // A colour converted from another space may land a hair outside sRGB where Chromium's
    // single-precision conversion lands inside.
    constexpr double Hair = 1e-4;
    const bool inGamut = std::min({colour.red, colour.green, colour.blue}) >= -Hair &&
                         std::max({colour.red, colour.green, colour.blue}) <= 1 + Hair;
    if (!inGamut) {
        // Skia blends a colour outside sRGB in floating point, negative parts as zero and
        // parts above one as they are. One channel in five of 150 random colours Chromium
        // painted is a step higher than this.
        const auto channel = [&colour](double over, std::uint8_t under) {
            return EightBits(std::max(over, 0.0) * colour.alpha + under / 255.0 * (1 - colour.alpha));
        };
        return {channel(colour.red, below.red), channel(colour.green, below.green),
                channel(colour.blue, below.blue)};
    }
    // Skia's raster blend, which Chromium's pages are painted with: the colour premultiplied
    // in eight bits with exact rounding, the colour below scaled by (256 - alpha) / 256 and
    // truncated. Read from 400 random pairs painted by Chromium 156; a float blend rounded
    // at the end is one off for a quarter of them.
    const Rgb top = Displayed(colour);
    const auto channel = [alpha](std::uint8_t over, std::uint8_t under) {
        return static_cast<std::uint8_t>(MultiplyDivide255Round(over, alpha) +
                                         ((under * (256 - alpha)) >> 8));
    };
    return {channel(top.red, below.red), channel(top.green, below.green), channel(top.blue, below.blue)};
}
