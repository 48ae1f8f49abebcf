#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The conversions between the texts in the component boxes and numbers.

// Reads the text as a decimal number (sign and fraction allowed) and tells whether it
// is above 255. Exact for any length of digits: nothing overflows. A text that is no
// decimal number is not above 255.
bool IsDecimalAbove255(std::string_view text);

// True for a non-empty text made only of the ASCII digits 0 to 9.
bool IsDigitText(std::string_view text);

// Base 16, upper case, no leading zeros; 0 gives "0".
std::string HexadecimalWriting(std::uint32_t value);

// The hexadecimal writing of a digit text read as a whole number (leading zeros allowed).
std::string HexadecimalWriting(std::string_view digitText);

// A digit text read as a 16-bit signed whole number. Texts the model keeps in the boxes
// are digit texts from 0 to 255; anything else reads as the digits it starts with,
// saturating at 32767.
std::int16_t ComponentValue(std::string_view digitText);

// Decimal digits with no sign, spaces or leading zeros.
std::string DecimalWriting(std::uint32_t value);

// Box texts longer than this are kept short (ShortComponentText): a line edit lays out its
// whole text on every change, and a pasted megabyte would freeze the window for seconds.
inline constexpr std::size_t LongestComponentText = 4096;

// A text no longer than LongestComponentText that entering treats as it treats the given
// one: a digit text keeps its value (one above 255 becomes "99999"), any other number
// above 255 becomes "256", and a text that would be refused keeps its start, cut short
// with "…", and is refused all the same.
std::string ShortComponentText(std::string_view text);
