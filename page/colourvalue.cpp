/*
 * Turns the CSS parser's result into a ColourValue. Both readers hand text and context to their
 * own parser function and share one mapping, which keeps a colour only where the kind can use it.
 */
#include "colourvalue.h"

#include "csscolour.h"

namespace {

ColourValue FromCss(const CssColour &colour)
{
    switch (colour.kind) {
    case CssColourKind::Colour:
        return {ColourValue::Kind::Colour, colour.colour};
    case CssColourKind::CurrentColour:
        return {ColourValue::Kind::CurrentColour, colour.colour};
    case CssColourKind::Inherit:
        return {ColourValue::Kind::Inherit, {}};
    case CssColourKind::Initial:
        return {ColourValue::Kind::Initial, {}};
    case CssColourKind::Unset:
        return {ColourValue::Kind::Unset, {}};
    case CssColourKind::Revert:
    // The two revert keywords become one kind here, so callers cannot tell them apart.
    case CssColourKind::RevertLayer:
        return {ColourValue::Kind::Revert, {}};
    case CssColourKind::Unreadable:
        break;
    }
    // The default ColourValue is Unreadable.
    return {};
}

} // namespace

ColourValue ReadColourValue(std::string_view value, const ColourContext &context)
{
    return FromCss(ParseCssColour(value, context));
}

ColourValue ReadBackgroundValue(std::string_view value, const ColourContext &context)
{
    return FromCss(ParseCssBackgroundColour(value, context));
}
