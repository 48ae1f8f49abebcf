#pragma once

#include "rgb.h"

#include <algorithm>
#include <array>
#include <iterator>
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

// Whether `name` is one of the lower-case `names`, ASCII case-insensitively.
bool IsOneOf(std::string_view name, const auto &names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [name](std::string_view known) { return EqualsLowerAscii(name, known); });
}

// The keywords every property takes.
enum class CssWideKeyword { Inherit, Initial, Unset, Revert, RevertLayer };

// The CSS-wide keyword a whole value is, matched ASCII case-insensitively.
std::optional<CssWideKeyword> CssWideKeywordNamed(std::string_view name);
