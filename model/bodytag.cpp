#include "bodytag.h"

#include "clipboard.h"
#include "colourmodel.h"

#include <string_view>

std::string ComposeBodyTag(const std::array<std::string, 5> &codes)
{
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

void CopyCode(const ColourModel &model, Clipboard &clipboard)
{
    clipboard.ClearClipboard();
    std::array<std::string, 5> codes;
    for (Attribute attribute : AllAttributes)
        codes[IndexOf(attribute)] = model.HexCode(attribute);
    clipboard.PutClipboardText(ComposeBodyTag(codes));
}
