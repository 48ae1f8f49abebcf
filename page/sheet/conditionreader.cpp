/*
 * Evaluates a condition built from bracketed parts and function calls joined by not, and, or,
 * giving a three-valued Truth, or nothing when the text does not parse. A recursive-descent parser
 * holds one token of lookahead and hands each leaf to the caller's LeafTest. Bracketed text is
 * first tried as a condition of its own by a nested parser, and goes to the test only if that
 * fails.
 */
#include "sheet/conditionreader.h"

#include "syntax/csstokenizer.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <string>

Truth Not(Truth value)
{
    return value == Truth::Unknown ? Truth::Unknown : value == Truth::True ? Truth::False : Truth::True;
}

// False decides even beside Unknown: False and Unknown is False, while True and Unknown stays
// Unknown.
Truth And(Truth left, Truth right)
{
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
        , m_tokens(text)
        , m_test(test)
        , m_depth(depth)
    {
        advance();
    }

    // Leftover tokens make the whole text fail, which is how `(a) and (b) or (c)` is refused: the
    // loop for "and" stops at "or".
    std::optional<Truth> whole(Joining joining)
    {
        const std::optional<Truth> result = condition(joining);
        return m_token.type == CssTokenType::End ? result : std::nullopt;
    }

private:
    // Whitespace and comments only part tokens: `not/**/(a)` is `not (a)`.
    void advance() { m_token = m_tokens.NextNonWhitespace(); }

    // Moves on only when the word matches, so the caller can try another word on the same token.
    bool keyword(std::string_view lowerWord)
    {
        if (m_token.type != CssTokenType::Ident || !EqualsLowerAscii(m_token.value, lowerWord))
            return false;
        advance();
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
        const bool any = joining == Joining::AndOrOr && keyword("or");
        if (!any && !keyword("and"))
            return result;
        do {
            // Later parts are read even once the result is settled, so a malformed one still fails
            // the whole condition.
            const std::optional<Truth> next = part();
            if (!next)
                return std::nullopt;
            result = any ? Or(*result, *next) : And(*result, *next);
        } while (keyword(any ? "or" : "and"));
        return result;
    }

    std::optional<Truth> part()
    {
        if (m_token.type != CssTokenType::OpenParen && m_token.type != CssTokenType::Function)
            return std::nullopt;
        const std::string function = m_token.type == CssTokenType::Function ? m_token.value : std::string();
        // Taken before advance() replaces the token.
        const std::size_t open = m_token.end;
        // A bracket the text ends inside is closed there, as CSS closes it.
        const std::size_t close = CssBlockClose(m_text, m_token.begin);
        const std::string_view inside = Trimmed(m_text.substr(open, close - open));
        m_tokens.Seek(std::min(close + 1, m_text.size()));
        advance();
        if (!function.empty())
            return m_test({function, inside});
        // Each level reads its text once more: the depth bounds the work.
        if (m_depth < MaximumDepth)
            if (const std::optional<Truth> nested =
                    ConditionParser(inside, m_test, m_depth + 1).whole(Joining::AndOrOr))
                return nested;
        // Reached for `(width: 1px)`, whose inside starts with no bracket or function, and for any
        // bracket at the depth limit.
        return m_test({{}, inside});
    }

    static constexpr int MaximumDepth = 32;

    std::string_view m_text;
    CssTokenizer m_tokens;
    CssToken m_token;
    // Held by reference and shared with nested parsers, so it must outlive them.
    const LeafTest &m_test;
    int m_depth;
};

} // namespace

std::optional<Truth> ReadCondition(std::string_view text, const LeafTest &test, Joining joining)
{
    return ConditionParser(text, test, 0).whole(joining);
}
