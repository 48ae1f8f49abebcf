/*
 * Converts between eight-bit sRGB and Oklab by way of linear light, and measures distances in
 * Oklab. One direction decodes the channels, mixes them, takes cube roots and mixes again; the
 * other undoes these steps in reverse order. Rounding to eight bits is a separate last step, so
 * callers can check the gamut on the unrounded values first.
 */
#include "oklab.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(std::uint8_t channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Undoes Linear: 0.5 becomes about 0.735 and is stored as 188. Clamping turns a slight overshoot
// such as -1e-9 into 0.
std::uint8_t Encoded(double linear)
{
    const double clamped = std::clamp(linear, 0.0, 1.0);
    const double value = clamped <= 0.0031308 ? clamped * 12.92 : 1.055 * std::pow(clamped, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

// Björn Ottosson's matrices, as published with the space.
Oklab OklabOf(Rgb colour)
{
    const double r = Linear(colour.red), g = Linear(colour.green), b = Linear(colour.blue);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

LinearRgb LinearRgbOf(const Oklab &lab)
{
    const double l = lab[0] + 0.3963377774 * lab[1] + 0.2158037573 * lab[2];
    const double m = lab[0] - 0.1055613458 * lab[1] - 0.0638541728 * lab[2];
    const double s = lab[0] - 0.0894841775 * lab[1] - 1.2914855480 * lab[2];
    // Cubing keeps the sign and nothing is clamped, so a colour outside the gamut shows as a
    // channel below 0 or above 1. LightnessLine relies on that.
    const double l3 = l * l * l, m3 = m * m * m, s3 = s * s * s;
    return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
            -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
            -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

Rgb EightBitRgbOf(const LinearRgb &linear)
{
    return {Encoded(linear[0]), Encoded(linear[1]), Encoded(linear[2])};
}

// Never less than the difference in lightness alone, apart from rounding, which is what lets the
// search skip stretches.
double OklabDistance(const Oklab &first, const Oklab &second)
{
    return std::hypot(first[0] - second[0], first[1] - second[1], first[2] - second[2]);
}
