/*
 * Decodes one CSS escape into UTF-8 and lower-cases ASCII text, with no state between calls.
 */
#include "syntax/pagetext.h"

#include "syntax/utf8.h"

std::size_t AppendCssEscape(std::string_view text, std::size_t backslash, std::string &out)
{
    std::size_t position = backslash + 1;
    if (position >= text.size()) {
        AppendUtf8(out, U'\uFFFD');
        return position;
    }
    if (HexDigitValue(static_cast<unsigned char>(text[position])) < 0) {
        // Copies a single byte: the tokenizer's loops then add the rest of a UTF-8 sequence as
        // ordinary bytes.
        out += text[position];
        return position + 1;
    }
    char32_t codePoint = 0;
    // Six digits reach at most 0xFFFFFF, so the sum cannot overflow. For "\41 B" it is 4 * 16 + 1
    // = 0x41, 'A', and the space is consumed below, so 'B' comes next.
    for (int count = 0; count < 6 && position < text.size() &&
                        HexDigitValue(static_cast<unsigned char>(text[position])) >= 0;
         ++count, ++position)
        codePoint =
            codePoint * 16 + static_cast<char32_t>(HexDigitValue(static_cast<unsigned char>(text[position])));
    if (position < text.size() && IsAsciiWhitespace(text[position]))
        position += text.substr(position, 2) == "\r\n" ? std::size_t{2} : std::size_t{1};
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    AppendUtf8(out, codePoint == 0 || surrogate || codePoint > 0x10FFFF ? U'\uFFFD' : codePoint);
    return position;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = LowerAsciiChar(c);
    return lower;
}
