#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class CssNodeType {
    Ident,
    Function,
    Block,
    Hash,
    Number,
    Percentage,
    Dimension,
    Comma,
    Slash,
    Delim,
    Other
};

// One component value of CSS: a token, or a function or parenthesised block with what it holds.
struct CssNode {
    CssNodeType type = CssNodeType::Other;
    std::string
        text; // an ident's, function's or hash's name with escapes resolved, a dimension's unit, a delim
    double number = 0; // of a number, percentage or dimension
    std::vector<CssNode> children;
};

// The component values of a property's value; whitespace and comments count as nothing.
// Strings and other brackets become Other, and so do functions and blocks nested
// deeper than any colour needs, which keeps the depth bounded on any bytes. A function or
// block the value ends inside is closed there, as CSS closes it.
std::vector<CssNode> ReadComponentValues(std::string_view text);

bool IsDelim(const CssNode &node, char character);

// The parts of a list between top-level commas.
std::vector<std::span<const CssNode>> SplitAtCommas(std::span<const CssNode> nodes);
