#include "lightnessline.h"

#include <algorithm>
#include <cmath>

namespace {

// Inside sRGB up to what the rounding of the conversion leaves.
bool InGamut(const LinearRgb &linear)
{
    constexpr double Slack = 1e-9;
    return std::all_of(linear.begin(), linear.end(),
                       [](double channel) { return channel >= -Slack && channel <= 1 + Slack; });
}

} // namespace

LightnessLine::LightnessLine(Rgb colour)
    : m_own(OklabOf(colour))
    , m_chroma(std::hypot(m_own[1], m_own[2]))
{
    // The matrices leave a grey a chroma of about 1e-5 with a hue of no meaning; the grey's
    // line is the greys. A step in eight bits is worth more than 1e-3.
    if (m_chroma < 1e-4) {
        m_own[1] = m_own[2] = 0;
        m_chroma = 0;
    }
}

Rgb LightnessLine::At(double lightness) const
{
    const auto withChroma = [this, lightness](double chroma) {
        const double scale = m_chroma > 0 ? chroma / m_chroma : 0.0;
        return LinearRgbOf({lightness, m_own[1] * scale, m_own[2] * scale});
    };
    LinearRgb linear = withChroma(m_chroma);
    if (InGamut(linear))
        return EightBitRgbOf(linear);
    // The most chroma sRGB shows at this lightness and hue: greys are always inside, so
    // the bounds close on the gamut's edge. 2^-32 of the chroma is far below one step in
    // eight bits.
    double inside = 0, outside = m_chroma;
    for (int step = 0; step < 32; ++step) {
        const double middle = (inside + outside) / 2;
        if (InGamut(withChroma(middle)))
            inside = middle;
        else
            outside = middle;
    }
    return EightBitRgbOf(withChroma(inside));
}
