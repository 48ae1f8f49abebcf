#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The value of a condition with parts a reader may not know: `not`, `and` and `or` as
// three-valued logic takes them.
enum class Truth { False, True, Unknown };

Truth Not(Truth value);
Truth And(Truth left, Truth right);
Truth Or(Truth left, Truth right);

// What a condition tests at its leaves: a bracket that holds no condition, such as a media
// feature or a declaration, or a function such as selector() or style().
struct ConditionLeaf {
    std::string function;    // its name with escapes resolved; empty for a bracket
    std::string_view inside; // without whitespace at either end
};

using LeafTest = std::function<Truth(const ConditionLeaf &)>;

// How a condition may join its parts: media queries after a media type take no `or`.
enum class Joining { AndOrOr, AndOnly };

// The condition of @media, @supports and @container: `not` a part, or parts joined by
// `and` or by `or`, never both, where a part is a condition in brackets or a leaf. Words are
// read as CSS reads them: a keyword followed at once by '(' is a function. Nothing when the
// text is no such condition.
std::optional<Truth> ReadCondition(std::string_view text, const LeafTest &test,
                                   Joining joining = Joining::AndOrOr);
