#pragma once

#include "oklab.h"
#include "rgb.h"

// A colour's lightness line: the colours of its OKLCH hue from black to white, each keeping
// as much of the colour's chroma as sRGB can show at that lightness, rounded to eight bits.
// Moving a colour along it changes its lightness and, only where the gamut asks, its
// chroma: the colour stays recognisable.
class LightnessLine {
public:
    explicit LightnessLine(Rgb colour);

    // The line's colour at an OKLCH lightness from 0 (black) to 1 (white).
    Rgb At(double lightness) const;
    // The colour's own lightness, where the line passes through it.
    double Lightness() const { return m_own[0]; }
    // How far a colour lies from the line's own: ΔE OK.
    double DistanceTo(Rgb colour) const { return OklabDistance(m_own, OklabOf(colour)); }
    // The colour's own place in Oklab, a grey's without its chroma.
    const Oklab &Own() const { return m_own; }

private:
    Oklab m_own;
    double m_chroma;
};
