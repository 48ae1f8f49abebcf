/*
 * Hands a colour's text to the CSS colour parser and turns the answer into a ColourValue. In
 * quirks mode ReadColourValue first lets HashlessHex rewrite the text with a '#', and falls back
 * to the ordinary reading if that fails. ReadBackgroundValue has no such step.
 */
#include "values/colourvalue.h"

#include "syntax/pagetext.h"
#include "values/csscolour.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Quirks mode's colour without a '#': an identifier of three or six hex digits, or a whole
// number below 1000000 alone or with a unit, written out and padded with zeros to six.
std::optional<std::string> HashlessHex(std::string_view value)
{
    std::string digits;
    std::size_t position = value.starts_with('+') ? 1 : 0;
    const std::size_t numberStart = position;
    while (position < value.size() && IsAsciiDigit(value[position]))
        ++position;
    if (position > numberStart) {
        const std::string_view unit = value.substr(position);
        // An exponent makes the text a different number, so 1e3 is refused here, while 1e counts
        // as a unit and becomes #00001e.
        const bool exponent = unit.size() > 1 && (unit[0] == 'e' || unit[0] == 'E') &&
                              (IsAsciiDigit(unit[1]) || unit[1] == '+' || unit[1] == '-');
        if (exponent || unit.starts_with('.') || unit.starts_with('%'))
            return std::nullopt;
        std::string_view number = value.substr(numberStart, position - numberStart);
        // Leading zeros go before the length check: 0000123 counts as three digits and becomes
        // #000123.
        while (number.size() > 1 && number[0] == '0')
            number.remove_prefix(1);
        if (number.size() > 6)
            return std::nullopt;
        digits = std::string(number) + std::string(unit);
        // A number is padded to six, so 123 gives #000123 and not the short form.
        if (digits.size() < 6)
            digits.insert(0, 6 - digits.size(), '0');
    } else if (numberStart == 0) {
        // A word is taken as it stands, and only without a plus sign.
        digits = std::string(value);
    }
    // Units are checked here too: 12px is padded to 0012px and fails on its letters.
    if ((digits.size() != 3 && digits.size() != 6) || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return HexDigitValue(static_cast<unsigned char>(c)) >= 0;
        }))
        return std::nullopt;
    return "#" + digits;
}

ColourValue FromCss(const CssColour &colour)
{
    switch (colour.kind) {
    case CssColourKind::Colour:
        return {ColourValue::Kind::Colour, colour.colour};
    case CssColourKind::CurrentColour:
        // The colour is kept beside the kind, unlike for the keywords below.
        return {ColourValue::Kind::CurrentColour, colour.colour};
    case CssColourKind::Inherit:
        return {ColourValue::Kind::Inherit, {}};
    case CssColourKind::Initial:
        return {ColourValue::Kind::Initial, {}};
    case CssColourKind::Unset:
        return {ColourValue::Kind::Unset, {}};
    case CssColourKind::Revert:
        return {ColourValue::Kind::Revert, {}};
    case CssColourKind::RevertLayer:
        return {ColourValue::Kind::RevertLayer, {}};
    case CssColourKind::Unreadable:
        break;
    }
    // An unreadable colour gets the default kind, Unreadable.
    return {};
}

} // namespace

ColourValue ReadColourValue(std::string_view value, const ColourContext &context)
{
    if (context.quirks)
        if (const std::optional<std::string> hex = HashlessHex(Trimmed(value)))
            return FromCss(ParseCssColour(*hex, context));
    return FromCss(ParseCssColour(value, context));
}

ColourValue ReadBackgroundValue(std::string_view value, const ColourContext &context)
{
    return FromCss(ParseCssBackgroundColour(value, context));
}
