/*
 * Scans text by position for the readers of pages and style sheets: an unfinished comment or
 * string runs to the end of the text, while an unmatched bracket gives npos.
 */
#include "pagetext.h"

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsAsciiWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiWhitespace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t SkipCssComment(std::string_view text, std::size_t position)
{
    // Searching from past both opening characters keeps a single '*' from opening and closing the
    // comment at once.
    const std::size_t end = text.find("*/", position + 2);
    return end == std::string_view::npos ? text.size() : end + 2;
}

std::size_t SkipCssString(std::string_view text, std::size_t position)
{
    const char quote = text[position++];
    while (position < text.size()) {
        const char c = text[position];
        if (c == quote || c == '\n')
            return position + 1;
        // A backslash takes the next character with it, so an escaped quote or line break does not
        // end the string. A last backslash counts alone, which keeps the position within the text.
        position += c == '\\' && position + 1 < text.size() ? std::size_t{2} : std::size_t{1};
    }
    return text.size();
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::size_t ClosingBracket(std::string_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t position = open; position < text.size(); ++position) {
        if (text[position] == '(')
            ++depth;
        else if (text[position] == ')' && --depth == 0)
            return position;
    }
    return std::string_view::npos;
}
