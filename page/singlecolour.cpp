/*
 * Reads pasted text as one colour, trying a hex code first and the CSS colour parser after it. A
 * hex code with alpha is mixed with the colour below and flagged as blended; text that gives no
 * colour comes back with a quotable reason instead.
 */
#include "singlecolour.h"

#include "csscolour.h"

#include <array>
#include <cmath>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Red, green, blue and alpha of a hex code of 3, 4, 6 or 8 digits without its "#".
std::optional<std::array<int, 4>> HexComponents(std::string_view digits)
{
    // Length alone does not decide: "red" has three characters but fails at its 'r', which leaves
    // it to the CSS parser.
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Alpha starts at 255, so codes of 3 or 6 digits, which do not set it, are opaque.
    std::array<int, 4> components{0, 0, 0, 255};
    const std::size_t width = digits.size() <= 4 ? 1 : 2;
    for (std::size_t index = 0; index * width < digits.size(); ++index) {
        int value = 0;
        for (std::size_t digit = 0; digit < width; ++digit) {
            const int hex = HexValue(digits[index * width + digit]);
            if (hex < 0)
                return std::nullopt;
            value = value * 16 + hex;
        }
        // A single digit stands for itself doubled: "8" is 8 * 17 = 136, the same as "88", and "f"
        // gives 255.
        components[index] = width == 1 ? value * 17 : value;
    }
    return components;
}

std::uint8_t Over(int top, std::uint8_t below, int alpha)
{
    // A weighted mean of the two channels, rounded to the nearest: 0 over 255 at alpha 128 gives
    // 255 * 127 / 255 = 127. Alpha 0 gives `below` unchanged.
    return static_cast<std::uint8_t>(std::lround((top * alpha + below * (255 - alpha)) / 255.0));
}

// Long texts are quoted by their start only: the note is one line.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t Longest = 40;
    std::string quoted = "“";
    quoted += text.size() > Longest ? std::string(text.substr(0, Longest)) + "…" : std::string(text);
    return quoted + "”";
}

} // namespace

SingleColour ReadSingleColour(std::string_view text, Rgb below)
{
    const std::string_view value = Trimmed(text);
    if (value.empty())
        return {std::nullopt, "the text is empty", false};
    // The "#" is removed only for the hex attempt; the CSS parser and the messages get the text
    // with it.
    const std::string_view digits = value.front() == '#' ? value.substr(1) : value;
    if (const std::optional<std::array<int, 4>> hex = HexComponents(digits)) {
        const auto [red, green, blue, alpha] = *hex;
        // Full alpha needs no mixing, so "#ffff" is returned as it is and not flagged as blended.
        if (alpha == 255)
            return {Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                        static_cast<std::uint8_t>(blue)},
                    {},
                    false};
        return {
            Rgb{Over(red, below.red, alpha), Over(green, below.green, alpha), Over(blue, below.blue, alpha)},
            {},
            true};
    }
    const CssColour colour = ParseCssColour(value);
    switch (colour.kind) {
    case CssColourKind::Opaque:
        return {colour.colour, {}, false};
    case CssColourKind::NotOpaque:
        return {std::nullopt, Quoted(value) + " is see-through", false};
    case CssColourKind::Unreadable:
        break;
    }
    return {std::nullopt, Quoted(value) + " is not a colour", false};
}
