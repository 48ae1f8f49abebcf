/*
 * Converts between UTF-8 and UTF-16 one code point at a time, with no state between calls.
 * FromUtf16() joins surrogate pairs and writes through AppendUtf8(); ToUtf16() reads through
 * DecodeUtf8() and splits large code points into pairs again. Malformed input becomes U+FFFD and
 * the conversion goes on.
 */
#include "syntax/utf8.h"

// `position` must lie inside the text, as the lead byte is read before any bounds test.
DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t position)
{
    const auto byte = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned lead = byte(position);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t needed = 0;
    char32_t codePoint = 0;
    // Limits for the second byte, narrowed below for four leads: E0 and F0 to refuse overlong
    // forms, ED to refuse surrogates, F4 to stay within 0x10FFFF. The loop widens them again for
    // the bytes after it.
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            lower = 0xA0;
        else if (lead == 0xED)
            upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            lower = 0x90;
        else if (lead == 0xF4)
            upper = 0x8F;
    } else {
        return {U'\uFFFD', 1};
    }
    std::size_t length = 1;
    for (; length <= needed; ++length) {
        if (position + length >= text.size())
            return {U'\uFFFD', length};
        const unsigned next = byte(position + length);
        // The byte that does not fit is left out of the length and so is decoded afresh: E2 82 41
        // gives U+FFFD with length 2, then 'A'.
        if (next < lower || next > upper)
            return {U'\uFFFD', length};
        lower = 0x80;
        upper = 0xBF;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length};
}

void AppendUtf8(std::string &text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // Four, six and six bits: U+20AC becomes E2 82 AC.
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string text;
    text.reserve(bytes.size());
    const auto unit = [&](std::size_t index) {
        const auto first = static_cast<unsigned char>(bytes[index]);
        const auto second = static_cast<unsigned char>(bytes[index + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    };
    for (std::size_t index = 2; index + 1 < bytes.size(); index += 2) {
        char32_t codePoint = unit(index);
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && index + 3 < bytes.size() &&
            unit(index + 2) >= 0xDC00 && unit(index + 2) <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step over the
            // low half keeps it from being read again as an unpaired surrogate.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unit(index + 2) - 0xDC00);
            index += 2;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            codePoint = 0xFFFD;
        }
        AppendUtf8(text, codePoint);
    }
    return text;
}

std::string ToUtf16(std::string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Enough for any input: a byte of UTF-8 gives at most one two-byte unit, and the mark takes
    // two more.
    bytes.reserve(2 * text.size() + 2);
    const auto append = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    for (std::size_t position = 0; position < text.size();) {
        const DecodedCodePoint decoded = DecodeUtf8(text, position);
        position += decoded.length;
        if (decoded.codePoint >= 0x10000) {
            // Undoes the sum in FromUtf16(): 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give D83D and whose lower ten bits 0x200 give DE00.
            append(0xD800 + ((decoded.codePoint - 0x10000) >> 10));
            append(0xDC00 + ((decoded.codePoint - 0x10000) & 0x3FF));
        } else {
            append(decoded.codePoint);
        }
    }
    return bytes;
}
