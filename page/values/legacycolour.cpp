/*
 * Turns any attribute text into a colour by trying the strictest readings first. The trimmed value
 * is tested as a keyword, then as '#' with exactly three hex digits. What matches neither is
 * rewritten as a string of hex digits, padded and split into three equal parts, which are cut down
 * to two digits for each channel.
 */
#include "values/legacycolour.h"

#include "syntax/pagetext.h"
#include "syntax/utf8.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

// Callers pass one or two hex digits, so the sum stays within 255 and the cast loses nothing.
std::uint8_t HexNumber(std::string_view digits)
{
    int value = 0;
    for (char digit : digits)
        value = value * 16 + HexDigitValue(static_cast<unsigned char>(digit));
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::optional<Rgb> ParseLegacyColour(std::string_view value)
{
    // Only an empty value fails: one of nothing but spaces is black, as in browsers.
    if (value.empty())
        return std::nullopt;
    value = Trimmed(value);
    if (EqualsLowerAscii(value, "transparent"))
        return std::nullopt;
    if (const std::optional<Rgb> named = FindCssKeyword(value))
        return named;
    const auto digit = [&value](std::size_t index) {
        return HexDigitValue(static_cast<unsigned char>(value[index]));
    };
    // The size test comes first because digit() indexes without a bounds check. Multiplying by 17
    // doubles a digit: F gives 15 * 17 = 255.
    if (value.size() == 4 && value[0] == '#' && digit(1) >= 0 && digit(2) >= 0 && digit(3) >= 0)
        return Rgb{static_cast<std::uint8_t>(digit(1) * 17), static_cast<std::uint8_t>(digit(2) * 17),
                   static_cast<std::uint8_t>(digit(3) * 17)};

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
            digits += HexDigitValue(decoded.codePoint) >= 0 ? static_cast<char>(decoded.codePoint) : '0';
    }
    // A "00" added at 127 digits overshoots the limit by one.
    if (digits.size() > Limit)
        digits.resize(Limit);
    if (!value.empty() && value.front() == '#')
        digits.erase(0, 1);
    // Zero is divisible by three, so an empty string needs its own test; it becomes "000".
    while (digits.empty() || digits.size() % 3 != 0)
        digits += '0';

    std::size_t length = digits.size() / 3;
    std::array<std::string_view, 3> components;
    for (std::size_t index = 0; index < 3; ++index)
        components[index] = std::string_view(digits).substr(index * length, length);
    // Only the last eight digits of a longer part count.
    if (length > 8) {
        for (std::string_view &component : components)
            component.remove_prefix(length - 8);
        length = 8;
    }
    // Zeros go only while all three parts lead with one, which keeps the parts equally long.
    while (length > 2 && std::all_of(components.begin(), components.end(),
                                     [](std::string_view component) { return component.front() == '0'; })) {
        for (std::string_view &component : components)
            component.remove_prefix(1);
        --length;
    }
    // "chucknorris" arrives here as c00c, 0000, 0000 and leaves as c0, 00, 00.
    for (std::string_view &component : components)
        component = component.substr(0, 2);
    return Rgb{HexNumber(components[0]), HexNumber(components[1]), HexNumber(components[2])};
}
