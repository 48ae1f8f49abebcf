/*
 * Reads a condition by recursive descent and works out its value on the way, without building a
 * tree. A whole text is one condition, a condition is made of parts, and a part in plain brackets
 * is first tried as a whole condition by a parser of its own. What cannot be read that way goes to
 * the caller's test as a leaf. A missing result means a syntax error, which is different from
 * Truth::Unknown, the value of a well-formed condition that cannot be decided.
 */
#include "sheet/conditionreader.h"

#include "syntax/csstokenizer.h"

#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>

Truth Not(Truth value)
{
    return value == Truth::Unknown ? Truth::Unknown : value == Truth::True ? Truth::False : Truth::True;
}

Truth And(Truth left, Truth right)
{
    // One False settles the result even beside an Unknown; Or does the same with True.
    if (left == Truth::False || right == Truth::False)
        return Truth::False;
    return left == Truth::True && right == Truth::True ? Truth::True : Truth::Unknown;
}

Truth Or(Truth left, Truth right)
{
    if (left == Truth::True || right == Truth::True)
        return Truth::True;
    return left == Truth::False && right == Truth::False ? Truth::False : Truth::Unknown;
}

namespace {

class ConditionParser {
public:
    ConditionParser(std::string_view text, const LeafTest &test, int depth)
        : m_text(text)
        , m_test(test)
        , m_depth(depth)
    {}

    std::optional<Truth> whole(Joining joining)
    {
        const std::optional<Truth> result = condition(joining);
        skipWhitespace();
        // Text left over makes the condition invalid. This is how "(a) and (b) or (c)" is refused:
        // the loop stops before "or", and nobody reads the rest.
        return m_position >= m_text.size() ? result : std::nullopt;
    }

private:
    void skipWhitespace()
    {
        while (m_position < m_text.size() && IsAsciiWhitespace(m_text[m_position]))
            ++m_position;
    }

    bool keyword(std::string_view lowerWord)
    {
        skipWhitespace();
        if (!EqualsLowerAscii(m_text.substr(m_position, lowerWord.size()), lowerWord))
            return false;
        // The word must end here: "order" is not "or", and "not(" begins a function. The position
        // moves only on a match, so a failed try costs nothing but whitespace.
        const std::size_t after = m_position + lowerWord.size();
        if (after < m_text.size() && (IsCssNameChar(m_text[after]) || m_text[after] == '('))
            return false;
        m_position = after;
        return true;
    }

    std::optional<Truth> condition(Joining joining)
    {
        if (keyword("not")) {
            const std::optional<Truth> inner = part();
            return inner ? std::optional(Not(*inner)) : std::nullopt;
        }
        std::optional<Truth> result = part();
        if (!result)
            return std::nullopt;
        // The first joining word decides for the whole row. Under AndOnly an "or" stays unread,
        // and whole() then fails.
        const bool any = joining == Joining::AndOrOr && keyword("or");
        if (!any && !keyword("and"))
            return result;
        do {
            const std::optional<Truth> next = part();
            if (!next)
                return std::nullopt;
            // Later parts are read even when the value is already settled, since a syntax error in
            // them still voids the condition.
            result = any ? Or(*result, *next) : And(*result, *next);
        } while (keyword(any ? "or" : "and"));
        return result;
    }

    std::optional<Truth> part()
    {
        skipWhitespace();
        const std::size_t start = m_position;
        while (m_position < m_text.size() && IsCssNameChar(m_text[m_position]))
            ++m_position;
        const std::string_view function = m_text.substr(start, m_position - start);
        if (m_position >= m_text.size() || m_text[m_position] != '(')
            return std::nullopt;
        const std::size_t open = m_position;
        // A bracket the text ends inside is closed there, as CSS closes it.
        const std::size_t close = CssBlockClose(m_text, open);
        const std::string_view inside = Trimmed(m_text.substr(open + 1, close - open - 1));
        // With an unclosed bracket, close may be the text's end, and one past it would be out of
        // range for the next substr.
        m_position = std::min(close + 1, m_text.size());
        if (!function.empty())
            return m_test({function, inside});
        // Each level reads its text once more: the depth bounds the work.
        if (m_depth < MaximumDepth)
            if (const std::optional<Truth> nested =
                    ConditionParser(inside, m_test, m_depth + 1).whole(Joining::AndOrOr))
                return nested;
        return m_test({{}, inside});
    }

    static constexpr int MaximumDepth = 32;

    std::string_view m_text;
    const LeafTest &m_test;
    int m_depth;
    std::size_t m_position = 0;
};

} // namespace

std::optional<Truth> ReadCondition(std::string_view text, const LeafTest &test, Joining joining)
{
    return ConditionParser(text, test, 0).whole(joining);
}
