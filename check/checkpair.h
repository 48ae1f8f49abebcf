#pragma once

#include "attribute.h"
#include "nearestreadable.h"

#include <array>
#include <string_view>

// Two of a page's colours whose contrast the site check measures: the first is read
// against the second.
struct CheckPair {
    Attribute first;
    Attribute second;
    std::string_view name; // "TEXT/BGCOLOR"
};

// In the order every report lists them: each colour on the background, then each link
// against the body text.
inline constexpr std::array<CheckPair, 7> CheckPairs{{
    {Attribute::TEXT, Attribute::BGCOLOR, "TEXT/BGCOLOR"},
    {Attribute::LINK, Attribute::BGCOLOR, "LINK/BGCOLOR"},
    {Attribute::ALINK, Attribute::BGCOLOR, "ALINK/BGCOLOR"},
    {Attribute::VLINK, Attribute::BGCOLOR, "VLINK/BGCOLOR"},
    {Attribute::LINK, Attribute::TEXT, "LINK/TEXT"},
    {Attribute::ALINK, Attribute::TEXT, "ALINK/TEXT"},
    {Attribute::VLINK, Attribute::TEXT, "VLINK/TEXT"},
}};

inline constexpr std::array<ReadableLevel, 2> CheckLevels{ReadableLevel::AA, ReadableLevel::AAA};

constexpr std::size_t IndexOf(ReadableLevel level)
{
    return static_cast<std::size_t>(level);
}

constexpr std::string_view LevelName(ReadableLevel level)
{
    return level == ReadableLevel::AA ? "AA" : "AAA";
}

// The contrast a pair needs at a level: text's minimum on the background, and against the
// body text 3:1 at either level, which tells a link apart by colour alone.
double PairMinimum(const CheckPair &pair, ReadableLevel level);
