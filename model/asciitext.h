#pragma once

#include <string_view>

// ASCII character classes and small text helpers that the readers of typed, pasted and page
// text share.

// HTML's and CSS's whitespace: space, tab, line feed, form feed, carriage return.
constexpr bool IsAsciiWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

constexpr bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr char LowerAsciiChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The value of a hexadecimal digit, or -1.
constexpr int HexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

constexpr bool IsHexDigit(char c)
{
    return HexDigitValue(static_cast<unsigned char>(c)) >= 0;
}

// Without whitespace at either end.
constexpr std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsAsciiWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Whether two texts are the same but for ASCII case.
constexpr bool EqualIgnoringAsciiCase(std::string_view left, std::string_view right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t index = 0; index < left.size(); ++index)
        if (LowerAsciiChar(left[index]) != LowerAsciiChar(right[index]))
            return false;
    return true;
}
