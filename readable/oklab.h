#pragma once

#include "rgb.h"

#include <array>

// Oklab, the perceptual space in which lightness is moved and distances are measured when a
// colour is made readable. Its own matrices from linear sRGB, not the page reader's path
// through XYZ: this one is called tens of thousands of times for one suggestion.
using Oklab = std::array<double, 3>;     // lightness 0 to 1, a, b
using LinearRgb = std::array<double, 3>; // red, green, blue; 0 to 1 inside sRGB's gamut

Oklab OklabOf(Rgb colour);
LinearRgb LinearRgbOf(const Oklab &lab);
// Rounded to eight bits per component; the linear values must lie within 0 and 1.
Rgb EightBitRgbOf(const LinearRgb &linear);
// The Euclidean distance, ΔE OK.
double OklabDistance(const Oklab &first, const Oklab &second);
