/*
 * Turns the text of a CSS value into a tree of nodes and splits node lists at commas. One
 * tokenizer is shared by all levels of the recursion: values() pulls tokens, nodeOf() maps each to
 * a node, and nested() calls values() again for what a function or parenthesis holds, so each
 * level goes on where the inner one stopped.
 */
#include "syntax/csstokens.h"

#include "syntax/csstokenizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Far more than the deepest colour (a relative colour inside a mix inside calc()) needs.
constexpr int DeepestNesting = 32;

class ComponentReader {
public:
    explicit ComponentReader(std::string_view text)
        : m_tokens(text)
    {}

    // Reads component values up to the ')' that closes the enclosing function or block, or
    // to the end.
    std::vector<CssNode> values(int depth)
    {
        std::vector<CssNode> result;
        for (CssToken token = m_tokens.Next(); token.type != CssTokenType::End; token = m_tokens.Next()) {
            // At depth 0 there is nothing to close, so a stray ')' becomes an Other node and
            // reading goes on.
            if (token.type == CssTokenType::CloseParen && depth > 0)
                break;
            if (std::optional<CssNode> node = nodeOf(std::move(token), depth))
                result.push_back(std::move(*node));
        }
        return result;
    }

private:
    CssNode nested(CssNodeType type, std::string text, int depth)
    {
        // Returns without calling values(), which bounds the recursion whatever the input.
        if (depth >= DeepestNesting)
            return {CssNodeType::Other, std::move(text), 0, {}};
        return {type, std::move(text), 0, values(depth + 1)};
    }

    std::optional<CssNode> nodeOf(CssToken token, int depth)
    {
        switch (token.type) {
        case CssTokenType::Whitespace:
            return std::nullopt;
        case CssTokenType::Ident:
            return CssNode{CssNodeType::Ident, std::move(token.value), 0, {}};
        case CssTokenType::Function:
            return nested(CssNodeType::Function, std::move(token.value), depth);
        case CssTokenType::OpenParen:
            return nested(CssNodeType::Block, {}, depth);
        case CssTokenType::Hash:
            return CssNode{CssNodeType::Hash, std::move(token.value), 0, {}};
        case CssTokenType::Number:
            return CssNode{CssNodeType::Number, {}, token.number, {}};
        case CssTokenType::Percentage:
            return CssNode{CssNodeType::Percentage, {}, token.number, {}};
        case CssTokenType::Dimension:
            return CssNode{CssNodeType::Dimension, std::move(token.value), token.number, {}};
        case CssTokenType::Url:
            return CssNode{CssNodeType::Function, "url", 0, {}}; // an image, whatever its address
        case CssTokenType::Comma:
            return CssNode{CssNodeType::Comma, ",", 0, {}};
        case CssTokenType::Delim:
            if (token.value == "/")
                return CssNode{CssNodeType::Slash, "/", 0, {}};
            // A sign gets here only when no number follows it directly: "1 + 2" gives three nodes,
            // "1 +2" just two numbers.
            if (token.value == "+" || token.value == "-" || token.value == "*")
                return CssNode{CssNodeType::Delim, std::move(token.value), 0, {}};
            return CssNode{};
        default:
            // Square and curly brackets do not nest: "[a]" gives Other, Ident and Other side by
            // side.
            return CssNode{};
        }
    }

    CssTokenizer m_tokens;
};

} // namespace

std::vector<CssNode> ReadComponentValues(std::string_view text)
{
    return ComponentReader(text).values(0);
}

// ReadComponentValues() gives commas and slashes types of their own, so this is false for them.
bool IsDelim(const CssNode &node, char character)
{
    return node.type == CssNodeType::Delim && node.text.size() == 1 && node.text[0] == character;
}

// The parts are views into `nodes`, whose storage must outlive them. Empty parts are kept: an
// empty list gives one, and "a,,b" gives three with the middle one empty. The extra round at
// nodes.size() adds the part after the last comma.
std::vector<std::span<const CssNode>> SplitAtCommas(std::span<const CssNode> nodes)
{
    std::vector<std::span<const CssNode>> parts;
    std::size_t start = 0;
    for (std::size_t index = 0; index <= nodes.size(); ++index)
        if (index == nodes.size() || nodes[index].type == CssNodeType::Comma) {
            parts.push_back(nodes.subspan(start, index - start));
            start = index + 1;
        }
    return parts;
}
