#pragma once

#include <string_view>

// Whether an @supports condition holds in Chromium: `(display: grid) and (not (color:
// lab(0 0 0)))`, `selector(:is(a))`. A property is supported when Chromium knows it; a
// colour property's value when the colour reader reads it.
bool SupportsMatches(std::string_view condition);
