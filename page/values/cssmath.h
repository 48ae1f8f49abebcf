#pragma once

#include "syntax/csstokens.h"

#include <optional>
#include <span>
#include <string_view>

// calc() and the other math functions (min, max, clamp, abs, sign) over component values.

enum class MathUnit { Number, Percentage, Angle, Length, Resolution };

// A value in its unit's canonical measure: degrees, pixels, dots per pixel.
struct MathQuantity {
    double value = 0;
    MathUnit unit = MathUnit::Number;
};

// A name that stands for a number, as a relative colour's channels do.
struct MathKeyword {
    std::string_view name;
    double value;
};

// What a consumer evaluates with: its keywords, and the dimensions it knows, read into their
// canonical measure (nothing for a unit it does not know).
struct MathContext {
    std::span<const MathKeyword> keywords;
    std::optional<MathQuantity> (*dimension)(const CssNode &node) = nullptr;
};

bool IsMathFunction(const CssNode &node);

// A number, percentage, dimension, keyword, parenthesised sum or math function. Division by
// zero gives an infinity and 0 / 0 NaN, which each consumer treats as it needs.
std::optional<MathQuantity> MathTerm(const CssNode &node, const MathContext &context);
