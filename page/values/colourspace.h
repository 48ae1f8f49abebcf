#pragma once

#include <array>

// The spaces a CSS colour may be given or mixed in.
enum class ColourSpace {
    Srgb,
    SrgbLinear,
    DisplayP3,
    A98Rgb,
    ProphotoRgb,
    Rec2020,
    XyzD50,
    XyzD65,
    Lab,
    Lch,
    Oklab,
    Oklch,
    Hsl, // hue in degrees, saturation and lightness 0 to 100
    Hwb  // hue in degrees, whiteness and blackness 0 to 100
};

using Channels = std::array<double, 3>;

// Which channel is a hue, if any: 0 for hsl and hwb, 2 for lch and oklch, -1 otherwise.
int HueIndex(ColourSpace space);

// What a conversion to a space with a hue gives a grey. Chromium's conversions give greys a
// hue of their own (its white has some chroma), which relative colours read as it is, while
// color-mix() takes the hue of a colour whose chroma is below a threshold as missing.
enum class GreyHue { AsComputed, Missing };

// The colour in another space. Nothing is clipped: colours outside a space's gamut keep
// channels outside its range. A missing hue comes out as NaN; hsl and hwb always give an
// exact grey a missing hue.
Channels ConvertColour(ColourSpace from, ColourSpace to, const Channels &channels,
                       GreyHue greyHue = GreyHue::AsComputed);
