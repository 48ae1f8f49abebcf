/*
 * Splits the text of a CSS value into a tree of component values, where functions and parentheses
 * hold the values inside them. One cursor runs through the text: values() calls next() until the
 * text or the current bracket ends, and next() picks a reader by the characters at the cursor. For
 * a function or a block, nested() calls values() again one level deeper, so the call stack mirrors
 * the brackets. Whitespace and comments move the cursor but leave no node, so callers can't tell
 * whether two nodes stood apart.
 */
#include "csstokens.h"

#include "pagetext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Far more than the deepest colour (a relative colour inside a mix inside calc()) needs.
constexpr int DeepestNesting = 32;

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes from 0x80 up count as name characters, so a letter written as several UTF-8 bytes stays
// whole inside a name. The cast matters where char is signed, as such bytes would compare as
// negative.
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '-';
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text)
        : m_text(text)
    {}

    // Reads component values up to the ')' that closes the enclosing function or block, or
    // to the end.
    std::vector<CssNode> values(int depth)
    {
        std::vector<CssNode> result;
        while (m_position < m_text.size()) {
            // At depth 0 no bracket is open, so a stray ')' is left to next(), which turns it into
            // a node of its own instead of cutting the list short.
            if (m_text[m_position] == ')' && depth > 0) {
                ++m_position;
                break;
            }
            if (std::optional<CssNode> node = next(depth))
                result.push_back(std::move(*node));
        }
        return result;
    }

private:
    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }

    bool startsNumber(std::size_t position) const
    {
        char c = at(position);
        if (c == '+' || c == '-')
            c = at(++position);
        return IsDigit(c) || (c == '.' && IsDigit(at(position + 1)));
    }

    bool startsIdent(std::size_t position) const
    {
        if (at(position) == '-') {
            ++position;
            if (at(position) == '-')
                return true;
        }
        return IsNameStart(at(position)) || StartsCssEscape(m_text, position);
    }

    std::string name()
    {
        std::string result;
        while (m_position < m_text.size()) {
            if (IsNameChar(m_text[m_position]))
                result += m_text[m_position++];
            else if (StartsCssEscape(m_text, m_position))
                m_position = AppendCssEscape(m_text, m_position, result);
            else
                break;
        }
        return result;
    }

    // Needs startsNumber() to hold at the cursor, so there is at least one digit to read. An 'e'
    // belongs to the number only when digits follow it, with or without a sign: 1e3 is 1000, while
    // 1em stops after the 1 and leaves "em" for the unit.
    std::optional<double> number()
    {
        const std::size_t start = m_position;
        if (at(m_position) == '+' || at(m_position) == '-')
            ++m_position;
        while (IsDigit(at(m_position)))
            ++m_position;
        if (at(m_position) == '.' && IsDigit(at(m_position + 1))) {
            ++m_position;
            while (IsDigit(at(m_position)))
                ++m_position;
        }
        if ((at(m_position) == 'e' || at(m_position) == 'E') &&
            (IsDigit(at(m_position + 1)) ||
             ((at(m_position + 1) == '+' || at(m_position + 1) == '-') && IsDigit(at(m_position + 2))))) {
            m_position += 2;
            while (IsDigit(at(m_position)))
                ++m_position;
        }
        std::string_view digits = m_text.substr(start, m_position - start);
        // std::from_chars takes a leading minus but no plus.
        if (digits.front() == '+')
            digits.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (end != digits.data() + digits.size())
            return std::nullopt;
        // A number too large for a double is the largest one, as CSS clamps infinities.
        if (error == std::errc::result_out_of_range) {
            const std::size_t exponent = digits.find_first_of("eE");
            // Out of range with a negative exponent means too small: 1e-999 becomes 0, while
            // -1e999 becomes the lowest double.
            if (exponent != std::string_view::npos && digits[exponent + 1] == '-')
                return 0.0;
            return digits.front() == '-' ? -std::numeric_limits<double>::max()
                                         : std::numeric_limits<double>::max();
        }
        if (error != std::errc())
            return std::nullopt;
        return value;
    }

    // A string ends at its quote, or unfinished at a line break or the end.
    void skipString(char quote)
    {
        for (++m_position; m_position < m_text.size(); ++m_position) {
            const char c = m_text[m_position];
            if (c == quote || c == '\n') {
                ++m_position;
                return;
            }
            // The character after a backslash is passed over, so an escaped quote doesn't end the
            // string. A backslash at the very end takes the cursor beyond the text, which the
            // std::min below puts right.
            if (c == '\\')
                ++m_position;
        }
        m_position = std::min(m_position, m_text.size());
    }

    CssNode nested(CssNodeType type, std::string text, int depth)
    {
        // Bounds the recursion between values() and next(), and so the stack that deeply bracketed
        // input can use.
        if (depth >= DeepestNesting)
            return {CssNodeType::Other, std::move(text), 0, {}};
        return {type, std::move(text), 0, values(depth + 1)};
    }

    std::optional<CssNode> next(int depth)
    {
        const char c = m_text[m_position];
        if (IsWhitespace(c)) {
            ++m_position;
            return std::nullopt;
        }
        if (c == '/' && at(m_position + 1) == '*') {
            const std::size_t end = m_text.find("*/", m_position + 2);
            m_position = end == std::string_view::npos ? m_text.size() : end + 2;
            return std::nullopt;
        }
        if (c == '"' || c == '\'') {
            skipString(c);
            return CssNode{};
        }
        if (startsNumber(m_position)) {
            const std::optional<double> value = number();
            if (!value)
                return CssNode{};
            if (at(m_position) == '%') {
                ++m_position;
                return CssNode{CssNodeType::Percentage, {}, *value, {}};
            }
            // The unit must touch the number: 10px is one Dimension, 10 px a Number and an Ident.
            // In 1-2 the dash starts no name, so what follows the 1 is read next as the number -2.
            if (startsIdent(m_position))
                return CssNode{CssNodeType::Dimension, name(), *value, {}};
            return CssNode{CssNodeType::Number, {}, *value, {}};
        }
        if (startsIdent(m_position)) {
            std::string identifier = name();
            if (at(m_position) == '(') {
                ++m_position;
                return nested(CssNodeType::Function, std::move(identifier), depth);
            }
            return CssNode{CssNodeType::Ident, std::move(identifier), 0, {}};
        }
        const std::string character(1, m_text[m_position++]);
        switch (c) {
        case '#':
            // name() takes digits in first place too, so #123 is read whole; a lone '#' gives a
            // Hash with empty text.
            return CssNode{CssNodeType::Hash, name(), 0, {}};
        case '(':
            return nested(CssNodeType::Block, {}, depth);
        case ',':
            return CssNode{CssNodeType::Comma, character, 0, {}};
        case '/':
            return CssNode{CssNodeType::Slash, character, 0, {}};
        case '+':
        case '-':
        case '*':
            return CssNode{CssNodeType::Delim, character, 0, {}};
        default:
            return CssNode{};
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

} // namespace

std::vector<CssNode> ReadComponentValues(std::string_view text)
{
    return Tokenizer(text).values(0);
}
