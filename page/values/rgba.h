#pragma once

#include "rgb.h"

// A colour in sRGB with straight alpha, each part a fraction. A colour from a wider gamut
// (lab(), display-p3, …) keeps parts below 0 or above 1 until it is painted, so that mixing
// it with another colour starts from the colour itself, as a browser's does.
struct Rgba {
    double red = 0, green = 0, blue = 0;
    double alpha = 1; // 0 to 1
    friend bool operator==(const Rgba &, const Rgba &) = default;
};

// What a screen shows for the colour, alpha aside: mapped into sRGB and rounded to eight bits
// as Chromium paints it.
Rgb Displayed(const Rgba &colour);

// What a screen shows for the colour painted over an opaque one, as Chromium paints it.
Rgb CompositeOver(const Rgba &colour, Rgb below);
