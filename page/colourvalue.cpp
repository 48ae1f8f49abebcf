#include "colourvalue.h"

#include "csscolour.h"
#include "csskeywords.h"
#include "pagetext.h"

namespace {

// The keywords any property takes, and currentcolor, which the colour parser leaves to us.
ColourValue::Kind KeywordKind(std::string_view value)
{
    value = Trimmed(value);
    if (EqualsLowerAscii(value, "currentcolor"))
        return ColourValue::Kind::CurrentColour;
    if (EqualsLowerAscii(value, "inherit"))
        return ColourValue::Kind::Inherit;
    if (EqualsLowerAscii(value, "initial"))
        return ColourValue::Kind::Initial;
    if (EqualsLowerAscii(value, "unset"))
        return ColourValue::Kind::Unset;
    if (EqualsLowerAscii(value, "revert") || EqualsLowerAscii(value, "revert-layer"))
        return ColourValue::Kind::Revert;
    return ColourValue::Kind::Unreadable;
}

ColourValue FromCss(const CssColour &colour)
{
    switch (colour.kind) {
    case CssColourKind::Opaque:
        return {ColourValue::Kind::Colour,
                {static_cast<double>(colour.colour.red), static_cast<double>(colour.colour.green),
                 static_cast<double>(colour.colour.blue), 1}};
    case CssColourKind::NotOpaque:
        return {ColourValue::Kind::Colour, {0, 0, 0, 0}};
    case CssColourKind::Unreadable:
        break;
    }
    return {};
}

} // namespace

ColourValue ReadColourValue(std::string_view value, const ColourContext &)
{
    if (const ColourValue::Kind keyword = KeywordKind(value); keyword != ColourValue::Kind::Unreadable)
        return {keyword, {}};
    return FromCss(ParseCssColour(value));
}

ColourValue ReadBackgroundValue(std::string_view value, const ColourContext &)
{
    if (const ColourValue::Kind keyword = KeywordKind(value); keyword != ColourValue::Kind::Unreadable)
        return {keyword, {}};
    return FromCss(ParseCssBackgroundColour(value));
}
