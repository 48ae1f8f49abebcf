#include "values/singlecolour.h"

#include "asciitext.h"
#include "values/csscolour.h"

#include <algorithm>
#include <string>

namespace {

// Hex digits without their '#', as codes are often copied.
bool IsBareHex(std::string_view text)
{
    return (text.size() == 3 || text.size() == 4 || text.size() == 6 || text.size() == 8) &&
           std::all_of(text.begin(), text.end(), IsHexDigit);
}

} // namespace

SingleColour ReadSingleColour(std::string_view text, Rgb below)
{
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty())
        return {std::nullopt, "empty"};
    const std::string value = IsBareHex(trimmed) ? "#" + std::string(trimmed) : std::string(trimmed);
    const CssColour read = ParseCssColour(value);
    switch (read.kind) {
    case CssColourKind::Colour:
        // Nothing of it would show: taking it would put the colour below in the row unseen.
        if (read.colour.alpha <= 0)
            return {std::nullopt, "transparent"};
        if (read.colour.alpha < 1)
            return {CompositeOver(read.colour, below), {}, true};
        return {Displayed(read.colour), {}, false};
    case CssColourKind::CurrentColour:
        return {std::nullopt, "currentcolor takes the colour of a page's text"};
    case CssColourKind::Unreadable:
        return {std::nullopt, "not a colour"};
    default:
        return {std::nullopt, "a CSS-wide keyword, not a colour"};
    }
}
