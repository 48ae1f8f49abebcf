/*
 * Colours and names are escaped here for the three report formats. JsonString and HtmlText walk
 * the text by decoded code point and encode each one again, which is how bytes that are no UTF-8
 * come out valid. PlainText goes byte by byte and decodes nothing.
 */
#include "reporttext.h"

#include "syntax/utf8.h"

#include <cstdint>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// The high digit comes first: 0x1B gives "1", then "B". The masks keep the index within the
// sixteen digits.
void AppendHexByte(std::string &text, unsigned byte)
{
    text += HexDigits[(byte >> 4) & 0xF];
    text += HexDigits[byte & 0xF];
}

// Tab and line feed count as controls too, so HtmlText replaces them as well.
bool IsControl(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

} // namespace

std::string HexCode(Rgb colour)
{
    std::string code = "#";
    for (std::uint8_t component : {colour.red, colour.green, colour.blue})
        AppendHexByte(code, component);
    return code;
}

std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (std::size_t position = 0; position < text.size();) {
        const DecodedCodePoint decoded = DecodeUtf8(text, position);
        // This step is what ends the loop, so the decoder has to report a length of at least 1 for
        // a broken sequence too.
        position += decoded.length;
        switch (decoded.codePoint) {
        case U'"':
            json += "\\\"";
            break;
        case U'\\':
            json += "\\\\";
            break;
        case U'\n':
            json += "\\n";
            break;
        case U'\r':
            json += "\\r";
            break;
        case U'\t':
            json += "\\t";
            break;
        default:
            if (decoded.codePoint < 0x20) {
                json += "\\u00";
                AppendHexByte(json, decoded.codePoint);
            } else {
                AppendUtf8(json, decoded.codePoint);
            }
        }
    }
    return json + "\"";
}

std::string HtmlText(std::string_view text)
{
    std::string html;
    html.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const DecodedCodePoint decoded = DecodeUtf8(text, position);
        position += decoded.length;
        switch (decoded.codePoint) {
        case U'&':
            html += "&amp;";
            break;
        case U'<':
            html += "&lt;";
            break;
        case U'>':
            html += "&gt;";
            break;
        case U'"':
            html += "&quot;";
            break;
        case U'\'':
            html += "&#39;";
            break;
        default:
            AppendUtf8(html, IsControl(decoded.codePoint) ? U'\uFFFD' : decoded.codePoint);
        }
    }
    return html;
}

std::string PlainText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (const char character : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control
        // character below.
        const auto byte = static_cast<unsigned char>(character);
        if (byte == '\n')
            plain += "\\n";
        else if (byte == '\t')
            plain += "\\t";
        else if (byte == '\\')
            plain += "\\\\";
        else if (byte < 0x20 || byte == 0x7F) {
            plain += "\\x";
            AppendHexByte(plain, byte);
        } else
            plain += character;
    }
    return plain;
}
