#pragma once

#include "attribute.h"

#include <array>
#include <string_view>

// The colour each attribute starts with, as the texts written into its boxes.
struct DefaultColour {
    std::array<std::string_view, 3> componentTexts;
};

inline constexpr std::array<DefaultColour, 5> DefaultColours{{
    {{"255", "255", "255"}}, // BGCOLOR: white
    {{"0", "0", "0"}},       // TEXT: black
    {{"0", "0", "255"}},     // LINK: blue
    {{"255", "0", "0"}},     // ALINK: red
    {{"64", "0", "64"}},     // VLINK: dark purple
}};

constexpr const DefaultColour &DefaultColourOf(Attribute attribute)
{
    return DefaultColours[IndexOf(attribute)];
}
