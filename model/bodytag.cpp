/*
 * Writes the five colour codes out as a BODY tag or a style sheet, and single colours as CSS
 * values. CopyCode leads from the model to the clipboard: it gathers the codes in attribute order
 * and passes them through ComposeBodyTag. Codes are joined in unchanged, so they must come without
 * the "#".
 */
#include "bodytag.h"

#include "attribute.h"
#include "clipboard.h"
#include "colourmodel.h"

#include <string_view>

std::string ComposeBodyTag(const std::array<std::string, 5> &codes)
{
    // The order must follow Attribute, since one index picks both the lead-in and the code.
    static constexpr std::array<std::string_view, 5> LeadIns{
        "<BODY BGCOLOR=", " TEXT=", " LINK=", " ALINK=", " VLINK="};
    std::string tag;
    for (std::size_t index = 0; index < codes.size(); ++index) {
        tag += LeadIns[index];
        tag += "\"#";
        tag += codes[index];
        tag += '"';
    }
    tag += '>';
    return tag;
}

std::string ComposeCss(const std::array<std::string, 5> &codes)
{
    const auto colour = [&codes](Attribute attribute) { return HexColourText(codes[IndexOf(attribute)]); };
    // a:active comes last because the link rules weigh the same and the later one wins: a visited
    // link being pressed shows ALINK, not VLINK.
    return "body { background-color: " + colour(Attribute::BGCOLOR) + "; color: " + colour(Attribute::TEXT) +
           "; }\na:link { color: " + colour(Attribute::LINK) +
           "; }\na:visited { color: " + colour(Attribute::VLINK) +
           "; }\na:active { color: " + colour(Attribute::ALINK) + "; }";
}

std::string HexColourText(std::string_view code)
{
    std::string text = "#";
    text += code;
    return text;
}

std::string RgbFunctionText(int red, int green, int blue)
{
    return "rgb(" + std::to_string(red) + ", " + std::to_string(green) + ", " + std::to_string(blue) + ")";
}

void CopyCode(const ColourModel &model, Clipboard &clipboard)
{
    clipboard.ClearClipboard();
    std::array<std::string, 5> codes;
    for (Attribute attribute : AllAttributes)
        codes[IndexOf(attribute)] = model.HexCode(attribute);
    clipboard.PutClipboardText(ComposeBodyTag(codes));
}
