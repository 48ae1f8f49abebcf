#pragma once

#include "rgb.h"

#include <optional>
#include <string_view>

// The colour an HTML attribute such as BGCOLOR gives, by HTML's rules for parsing a legacy
// colour value: "#fff" is FFFFFF, "red" FF0000, "chucknorris" C00000. Nothing for an empty
// value or "transparent". The value is UTF-8 as it stands in the tag.
std::optional<Rgb> ParseLegacyColour(std::string_view value);
