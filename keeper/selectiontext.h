#pragma once

#include <string>
#include <string_view>

// The text formats the keeper answers a paste in, with the ICCCM's encodings: UTF8_STRING
// is UTF-8, STRING is ISO 8859-1, and TEXT is whatever encoding the owner picks.
enum class TextTarget { UTF8_STRING, STRING, TEXT };

struct SelectionText {
    TextTarget type; // the encoding the bytes are in, given back as the reply's type
    std::string bytes;
};

// The UTF-8 text in the encoding of the target. Characters that ISO 8859-1 lacks, and
// bytes that are not UTF-8, become '?' in STRING; TEXT is STRING when nothing is lost
// that way, UTF8_STRING otherwise.
SelectionText EncodeSelectionText(TextTarget target, std::string_view utf8);
