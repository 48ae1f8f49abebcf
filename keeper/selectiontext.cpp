#include "selectiontext.h"

#include <optional>

namespace {

// ISO 8859-1 of UTF-8 text, or nothing if a character is outside it or the text is not
// UTF-8; lossy asks for '?' in their place instead.
std::optional<std::string> ToLatin1(std::string_view utf8, bool lossy)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    std::size_t index = 0;
    while (index < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[index]);
        // Sequence length from the lead byte; 0 for a byte that cannot start one.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        bool complete = length != 0 && index + length <= utf8.size();
        for (std::size_t next = 1; complete && next < length; ++next)
            complete = (static_cast<unsigned char>(utf8[index + next]) & 0xC0) == 0x80;
        if (length == 1) {
            latin1 += static_cast<char>(lead);
        } else if (complete && lead < 0xC4) {
            // U+0080 to U+00FF: two bytes, 110000xx 10xxxxxx.
            const auto trail = static_cast<unsigned char>(utf8[index + 1]);
            latin1 += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
        } else if (lossy) {
            latin1 += '?';
        } else {
            return std::nullopt;
        }
        index += complete ? length : 1;
    }
    return latin1;
}

} // namespace

SelectionText EncodeSelectionText(TextTarget target, std::string_view utf8)
{
    switch (target) {
    case TextTarget::UTF8_STRING:
        break;
    case TextTarget::STRING:
        return {TextTarget::STRING, *ToLatin1(utf8, true)};
    case TextTarget::TEXT:
        if (auto latin1 = ToLatin1(utf8, false))
            return {TextTarget::STRING, std::move(*latin1)};
        break;
    }
    return {TextTarget::UTF8_STRING, std::string(utf8)};
}
