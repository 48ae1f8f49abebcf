#pragma once

#include "rgb.h"

#include <array>
#include <optional>
#include <string_view>

// The named colours of CSS Color Module Level 4, both spellings of grey included.
struct CssKeyword {
    std::string_view name; // lower case
    Rgb colour;
};

// Sorted by name, byte order.
extern const std::array<CssKeyword, 148> CssKeywords;

// The colour of a keyword, matched ASCII case-insensitively. "transparent" is no named
// colour: it is not opaque, so callers that meet it treat it apart.
std::optional<Rgb> FindCssKeyword(std::string_view name);

// ASCII case-insensitive comparison with a lower-case word.
bool EqualsLowerAscii(std::string_view text, std::string_view lowerWord);
