#pragma once

#include "attribute.h"
#include "namedcolour.h"

#include <array>
#include <string_view>

// The entries of every name list, in list order. Entry 0 stands for the attribute's
// default colour and has no components of its own; its text depends on the list.
inline constexpr int NamedColourCount = 141;
extern const std::array<NamedColour, NamedColourCount> NamedColourTable;

// What the attribute's list shows for the entry.
std::string_view DisplayText(Attribute attribute, int index);
