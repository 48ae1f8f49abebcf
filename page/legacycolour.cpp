/*
 * Turns a colour attribute's text into a colour, trying names first, then "#" with three digits,
 * then a lenient reading that makes hex digits of whatever is there. That last step cannot fail:
 * it pads the digits to three equal parts and narrows each to at most two digits. Nothing is
 * returned only for an empty value or "transparent".
 */
#include "legacycolour.h"

#include "csskeywords.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

bool IsAsciiWhitespace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool IsHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digit must already have passed IsHexDigit: anything else falls through to the 'A' case.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// Callers pass at most two digits, so the value fits a byte.
std::uint8_t HexNumber(std::string_view digits)
{
    int value = 0;
    for (char digit : digits)
        value = value * 16 + HexValue(digit);
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::optional<Rgb> ParseLegacyColour(std::string_view value)
{
    // Only an empty value fails: one of nothing but spaces is black, as in browsers.
    if (value.empty())
        return std::nullopt;
    while (!value.empty() && IsAsciiWhitespace(value.front()))
        value.remove_prefix(1);
    while (!value.empty() && IsAsciiWhitespace(value.back()))
        value.remove_suffix(1);
    if (EqualsLowerAscii(value, "transparent"))
        return std::nullopt;
    if (const std::optional<Rgb> named = FindCssKeyword(value))
        return named;
    // Multiplying by 17 doubles the digit: "#abc" gives 170, 187, 204. Without the '#', "abc" is
    // read below as 10, 11, 12.
    if (value.size() == 4 && value[0] == '#' && IsHexDigit(value[1]) && IsHexDigit(value[2]) &&
        IsHexDigit(value[3]))
        return Rgb{static_cast<std::uint8_t>(HexValue(value[1]) * 17),
                   static_cast<std::uint8_t>(HexValue(value[2]) * 17),
                   static_cast<std::uint8_t>(HexValue(value[3]) * 17)};

    // Code points beyond the BMP count as "00"; everything is cut at 128 code points, then a
    // leading '#' goes and every other non-hex character becomes '0'.
    constexpr std::size_t Limit = 128;
    std::string digits;
    digits.reserve(Limit + 3);
    for (std::size_t position = 0; position < value.size() && digits.size() < Limit;) {
        const DecodedCodePoint decoded = DecodeUtf8(value, position);
        position += decoded.length;
        // HTML's input stream makes CR LF one line break.
        if (decoded.codePoint == '\r' && position < value.size() && value[position] == '\n')
            ++position;
        if (decoded.codePoint > 0xFFFF)
            digits += "00";
        else
            digits += IsHexDigit(decoded.codePoint) ? static_cast<char>(decoded.codePoint) : '0';
    }
    // A "00" added at 127 digits makes 129.
    if (digits.size() > Limit)
        digits.resize(Limit);
    // The '#' was turned into a '0' above, so the first digit is what goes.
    if (!value.empty() && value.front() == '#')
        digits.erase(0, 1);
    // "chucknorris" becomes "c00c0000000", padded to "c00c00000000": parts "c00c", "0000", "0000",
    // and in the end 192, 0, 0. No digits at all become "000", black.
    while (digits.empty() || digits.size() % 3 != 0)
        digits += '0';

    std::size_t length = digits.size() / 3;
    std::array<std::string_view, 3> components;
    for (std::size_t index = 0; index < 3; ++index)
        components[index] = std::string_view(digits).substr(index * length, length);
    // Long parts keep their last eight digits.
    if (length > 8) {
        for (std::string_view &component : components)
            component.remove_prefix(length - 8);
        length = 8;
    }
    // Zeros go only while all three parts start with one, which keeps the parts in proportion:
    // three of "000f" become "0f", or 15.
    while (length > 2 && std::all_of(components.begin(), components.end(),
                                     [](std::string_view component) { return component.front() == '0'; })) {
        for (std::string_view &component : components)
            component.remove_prefix(1);
        --length;
    }
    // The leading two digits count, and a part of one digit stays as it is.
    for (std::string_view &component : components)
        component = component.substr(0, 2);
    return Rgb{HexNumber(components[0]), HexNumber(components[1]), HexNumber(components[2])};
}
