#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small text helpers every reader of pages and style sheets shares.

// The message for a page, or a page with its style sheets, beyond what is read.
inline constexpr std::string_view TooLargeText = "larger than 16 MiB";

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

// A character of a CSS name: letters, digits, '-', '_' and every non-ASCII byte.
constexpr bool IsCssNameChar(char c)
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Without whitespace at either end.
std::string_view Trimmed(std::string_view text);

// From the '/' of "/*": the position after the comment's "*/", or the end.
std::size_t SkipCssComment(std::string_view text, std::size_t position);

// From an opening quote: the position after the closing one; a string also ends unfinished
// at a line break or the end.
std::size_t SkipCssString(std::string_view text, std::size_t position);

// Whether a CSS escape starts here: a backslash not followed by a line break.
constexpr bool StartsCssEscape(std::string_view text, std::size_t position)
{
    return position + 1 < text.size() && text[position] == '\\' && text[position + 1] != '\n' &&
           text[position + 1] != '\r' && text[position + 1] != '\f';
}

// From the backslash of an escape: appends the character it stands for, as UTF-8, and
// returns the position after it. Up to six hex digits and one whitespace after them make a
// code point; nothing, a surrogate or one beyond Unicode stands for U+FFFD.
std::size_t AppendCssEscape(std::string_view text, std::size_t backslash, std::string &out);

// ASCII lower case of a short text, for names compared case-insensitively.
std::string LowerAscii(std::string_view text);

// From an opening '(': the position of the ')' that closes it, or npos.
std::size_t ClosingBracket(std::string_view text, std::size_t open);
