#pragma once

#include "asciitext.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Small text helpers every reader of pages and style sheets shares.

// A character of a CSS name: letters, digits, '-', '_' and every non-ASCII byte.
constexpr bool IsCssNameChar(char c)
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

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

// The whitespace-separated words of a text, one at a time:
//     for (Words words(text); const std::optional<std::string_view> word = words.Next();)
class Words {
public:
    explicit constexpr Words(std::string_view text)
        : m_rest(text)
    {}

    // The next word, or nothing after the last.
    constexpr std::optional<std::string_view> Next()
    {
        std::size_t start = 0;
        while (start < m_rest.size() && IsAsciiWhitespace(m_rest[start]))
            ++start;
        if (start == m_rest.size())
            return std::nullopt;
        std::size_t end = start;
        while (end < m_rest.size() && !IsAsciiWhitespace(m_rest[end]))
            ++end;
        const std::string_view word = m_rest.substr(start, end - start);
        m_rest.remove_prefix(end);
        return word;
    }

private:
    std::string_view m_rest;
};

// ASCII lower case of a short text, for names compared case-insensitively.
std::string LowerAscii(std::string_view text);
