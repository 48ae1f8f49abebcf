/*
 * Checks and converts component texts: digits to numbers, numbers to decimal or hexadecimal,
 * overlong texts to shorter ones. Digit texts may be of any length, so reading them saturates at a
 * limit instead of overflowing. IsDecimalAbove255 compares characters and never computes the
 * number, and ShortComponentText uses it to keep a long text above 255 above 255.
 */
#include "textconversions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// limit * 10 + 9 must fit 32 bits, or the product wraps before min sees it; the larger limit used
// here, 268435455, peaks at 2684354559. Without a leading digit the result is 0.
std::uint32_t ReadSaturated(std::string_view digitText, std::uint32_t limit)
{
    std::uint32_t value = 0;
    for (char c : digitText) {
        if (!IsAsciiDigit(c))
            break;
        value = std::min<std::uint32_t>(limit, value * 10 + static_cast<std::uint32_t>(c - '0'));
    }
    return value;
}

} // namespace

bool IsDecimalAbove255(std::string_view text)
{
    std::size_t position = 0;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        if (text[position] == '-')
            return false;
        ++position;
    }
    const std::size_t wholeStart = position;
    while (position < text.size() && IsAsciiDigit(text[position]))
        ++position;
    const std::string_view whole = text.substr(wholeStart, position - wholeStart);

    std::string_view fraction;
    if (position < text.size() && text[position] == '.') {
        const std::size_t fractionStart = ++position;
        while (position < text.size() && IsAsciiDigit(text[position]))
            ++position;
        fraction = text.substr(fractionStart, position - fractionStart);
    }
    if (position != text.size() || (whole.empty() && fraction.empty()))
        return false;

    // Without leading zeros the length decides first: "0300" leaves three digits, "00" leaves none
    // and is not above.
    const std::string_view significant = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    if (significant.size() != 3)
        return significant.size() > 3;
    // Both sides have three digits here, so character order is numeric order.
    if (significant != "255")
        return significant > "255";
    // Exactly 255 so far: "255.0" is not above, "255.01" is.
    return fraction.find_first_not_of('0') != std::string_view::npos;
}

bool IsDigitText(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

std::string HexadecimalWriting(std::uint32_t value)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    // The body runs at least once, so 0 gives "0" rather than an empty text.
    do {
        text.insert(text.begin(), Digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

std::string HexadecimalWriting(std::string_view digitText)
{
    return HexadecimalWriting(ReadSaturated(digitText, std::numeric_limits<std::uint32_t>::max() / 16));
}

std::int16_t ComponentValue(std::string_view digitText)
{
    return static_cast<std::int16_t>(ReadSaturated(digitText, std::numeric_limits<std::int16_t>::max()));
}

std::string DecimalWriting(std::uint32_t value)
{
    return std::to_string(value);
}

std::string ShortComponentText(std::string_view text)
{
    if (text.size() <= LongestComponentText)
        return std::string(text);
    if (IsDigitText(text)) {
        const std::string_view significant = text.substr(std::min(text.find_first_not_of('0'), text.size()));
        if (significant.empty())
            return "0";
        // Six or more significant digits become "99999", still digits and still above 255.
        return significant.size() > 5 ? "99999" : std::string(significant);
    }
    if (IsDecimalAbove255(text))
        return "256";
    // Cut where a character starts, not inside a UTF-8 sequence.
    std::size_t cut = 32;
    // A three-byte character starting at byte 31 moves the cut from 32 to 31. Reading text[32]
    // requires LongestComponentText to be at least 32.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "\u2026";
}
