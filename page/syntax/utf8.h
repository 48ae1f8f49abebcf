#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One code point of UTF-8 text. Where the bytes are no valid UTF-8, the code point is
// U+FFFD and `length` covers the longest start of a valid sequence (at least one byte),
// as the WHATWG decoder replaces them.
struct DecodedCodePoint {
    char32_t codePoint;
    std::size_t length;
};

DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t position);

// Appends one code point as UTF-8; the caller passes a valid code point.
void AppendUtf8(std::string &text, char32_t codePoint);

// UTF-16 text after its byte order mark, as UTF-8: an unpaired surrogate reads as U+FFFD and
// an odd last byte is dropped, as the WHATWG decoder reads them.
std::string FromUtf16(std::string_view bytes, bool bigEndian);

// UTF-8 text as UTF-16 with a byte order mark; the caller passes valid UTF-8.
std::string ToUtf16(std::string_view text, bool bigEndian);
