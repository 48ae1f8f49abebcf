/*
 * Finds the colour closest to a given one that meets a set of contrast limits, and builds those
 * limits for the rows of a page. A colour that already passes comes back as it is; otherwise a
 * search samples its lightness line, then halves the stretches that could still hold something
 * closer. Sampled colours go through one gate that tests the needs and keeps the best so far. That
 * shared best also rules out stretches, so the coarse sampling comes before the halving.
 */
#include "nearestreadable.h"

#include "contrast.h"
#include "lightnessline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// No colour lies between two that differ by one step in one component.
bool Adjacent(Rgb first, Rgb second)
{
    // Equal colours give 0 and count too; (10, 20, 30) and (10, 21, 31) give 2 and do not.
    return std::abs(first.red - second.red) + std::abs(first.green - second.green) +
               std::abs(first.blue - second.blue) <=
           1;
}

// Visits every distinct colour of the line, nearest first where it can, and keeps the
// nearest that reaches the needs. Lightness grows along the line, and so does the distance
// from the colour on either side of it: a stretch whose ends both lie farther away in
// lightness than the best so far holds nothing nearer.
class LineSearch {
public:
    LineSearch(Rgb colour, std::span<const ContrastNeed> needs)
        : m_line(colour)
        , m_needs(needs)
        , m_ownLightness(OklabOf(colour)[0])
    {}

    std::optional<Rgb> Nearest()
    {
        constexpr int Stretches = 256;
        std::vector<Rgb> ends;
        ends.reserve(Stretches + 1);
        for (int index = 0; index <= Stretches; ++index) {
            ends.push_back(m_line.At(static_cast<double>(index) / Stretches));
            consider(ends.back());
        }
        for (int index = 0; index < Stretches; ++index)
            refine(static_cast<double>(index) / Stretches, ends[static_cast<std::size_t>(index)],
                   static_cast<double>(index + 1) / Stretches, ends[static_cast<std::size_t>(index) + 1]);
        return m_best;
    }

private:
    void consider(Rgb candidate)
    {
        if (!ReachesAll(candidate, m_needs))
            return;
        const double distance = m_line.DistanceTo(candidate);
        // On equal distances the smaller colour value wins, not the one visited first.
        if (!m_best || distance < m_bestDistance ||
            (distance == m_bestDistance && ColourValueOf(candidate) < ColourValueOf(*m_best))) {
            m_best = candidate;
            m_bestDistance = distance;
        }
    }

    bool mayHoldNearer(Rgb low, Rgb high) const
    {
        if (!m_best)
            return true;
        const double lowGap = OklabOf(low)[0] - m_ownLightness;
        const double highGap = OklabOf(high)[0] - m_ownLightness;
        // The colour's own lightness lies inside the stretch, so the gaps at its ends set no lower
        // limit on the distance.
        if (lowGap <= 0 && highGap >= 0)
            return true;
        // A distance in Oklab is at least the difference in lightness. With a best at 0.10, a
        // stretch whose ends lie 0.12 and 0.13 away is skipped.
        return std::min(std::abs(lowGap), std::abs(highGap)) < m_bestDistance;
    }

    void refine(double low, Rgb lowColour, double high, Rgb highColour)
    {
        constexpr double Finest = 1e-9;
        // The width limit bounds the recursion: a stretch of 1/256 falls below 1e-9 after 22
        // halvings.
        if (Adjacent(lowColour, highColour) || high - low < Finest || !mayHoldNearer(lowColour, highColour))
            return;
        const double middle = (low + high) / 2;
        const Rgb middleColour = m_line.At(middle);
        consider(middleColour);
        refine(low, lowColour, middle, middleColour);
        refine(middle, middleColour, high, highColour);
    }

    LightnessLine m_line;
    // Not owned: the needs must outlive the search.
    std::span<const ContrastNeed> m_needs;
    double m_ownLightness;
    std::optional<Rgb> m_best;
    // Means nothing until m_best is set.
    double m_bestDistance = 0;
};

} // namespace

bool ReachesAll(Rgb colour, std::span<const ContrastNeed> needs)
{
    return std::all_of(needs.begin(), needs.end(), [colour](const ContrastNeed &need) {
        return ContrastRatio(ColourValueOf(colour), ColourValueOf(need.against)) >= need.minimum;
    });
}

std::optional<Rgb> NearestReadable(Rgb colour, std::span<const ContrastNeed> needs)
{
    // With no needs this holds at once, so a background row's empty list gives the colour back
    // unchanged.
    if (ReachesAll(colour, needs))
        return colour;
    return LineSearch(colour, needs).Nearest();
}

double TextMinimum(ReadableLevel level)
{
    return level == ReadableLevel::AA ? 4.5 : 7.0;
}

std::vector<ContrastNeed> NeedsOfRow(Attribute row, const std::array<Rgb, 5> &colours, ReadableLevel level)
{
    const Rgb background = colours[IndexOf(Attribute::BGCOLOR)];
    switch (row) {
    case Attribute::BGCOLOR:
        return {};
    case Attribute::TEXT:
        return {{background, TextMinimum(level)}};
    case Attribute::LINK:
    case Attribute::ALINK:
    case Attribute::VLINK:
        break;
    }
    return {{background, TextMinimum(level)}, {colours[IndexOf(Attribute::TEXT)], LinkToTextMinimum}};
}

std::vector<ContrastNeed> BackgroundNeedsFor(Attribute link, const std::array<Rgb, 5> &colours,
                                             ReadableLevel level)
{
    // The candidate is the background here. The contrast between link and text is left out because
    // moving the background cannot change it.
    return {{colours[IndexOf(link)], TextMinimum(level)},
            {colours[IndexOf(Attribute::TEXT)], TextMinimum(level)}};
}
