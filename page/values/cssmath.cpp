/*
 * Evaluates CSS math expressions held as parsed nodes, giving a value with its unit, or nothing
 * when the expression is malformed or mixes units. Evaluation is a recursive descent: a sum is cut
 * into products, a product into terms, and a term that is a block or a math function leads back to
 * a sum. The context passes unchanged through each level and supplies the caller's keywords and
 * its way to read dimensions. A failure at any depth makes the whole result empty.
 */
#include "values/cssmath.h"

#include "values/csskeywords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using NodeSpan = std::span<const CssNode>;

// Declared ahead because the functions call each other in a cycle: a function's arguments are
// sums, whose terms may be functions again.
std::optional<MathQuantity> Sum(NodeSpan nodes, const MathContext &context);

// Expects a name that IsMathFunction accepts, as MathTerm ensures; the last return takes whatever
// name is left as sign().
std::optional<MathQuantity> MathFunction(const CssNode &function, const MathContext &context)
{
    if (EqualsLowerAscii(function.text, "calc"))
        return Sum(function.children, context);
    std::vector<MathQuantity> arguments;
    for (NodeSpan part : SplitAtCommas(function.children)) {
        const std::optional<MathQuantity> argument = Sum(part, context);
        // Arguments must share the first one's unit, so min(10%, 5) gives nothing.
        if (!argument || (!arguments.empty() && argument->unit != arguments.front().unit))
            return std::nullopt;
        arguments.push_back(*argument);
    }
    if (arguments.empty())
        return std::nullopt;
    const MathUnit unit = arguments.front().unit;
    const auto compare = [](const MathQuantity &a, const MathQuantity &b) { return a.value < b.value; };
    if (EqualsLowerAscii(function.text, "min"))
        return *std::min_element(arguments.begin(), arguments.end(), compare);
    if (EqualsLowerAscii(function.text, "max"))
        return *std::max_element(arguments.begin(), arguments.end(), compare);
    if (EqualsLowerAscii(function.text, "clamp")) {
        if (arguments.size() != 3)
            return std::nullopt;
        // The lower bound is applied last and so wins over a smaller upper one: clamp(10, 5, 2)
        // takes min(5, 2) = 2, then max(10, 2) = 10.
        return MathQuantity{std::max(arguments[0].value, std::min(arguments[1].value, arguments[2].value)),
                            unit};
    }
    if (arguments.size() != 1)
        return std::nullopt;
    if (EqualsLowerAscii(function.text, "abs"))
        return MathQuantity{std::abs(arguments[0].value), unit};
    const double value = arguments[0].value;
    // The sign is a plain number whatever the argument's unit: sign(-30%) is -1. Zero and NaN fail
    // both comparisons and come back as they are, which keeps negative zero.
    return MathQuantity{value > 0 ? 1.0 : value < 0 ? -1.0 : value, MathUnit::Number};
}

// Terms sit at even positions and operators at odd ones, so a valid product has an odd number of
// nodes. Works from left to right: 12 / 2 * 3 is 18.
std::optional<MathQuantity> Product(NodeSpan nodes, const MathContext &context)
{
    if (nodes.empty() || nodes.size() % 2 == 0)
        return std::nullopt;
    std::optional<MathQuantity> result = MathTerm(nodes[0], context);
    for (std::size_t index = 1; result && index < nodes.size(); index += 2) {
        const std::optional<MathQuantity> operand = MathTerm(nodes[index + 1], context);
        if (!operand)
            return std::nullopt;
        if (IsDelim(nodes[index], '*')) {
            // At most one factor may carry a unit, which the result takes: 2 * 10% is 20%.
            if (result->unit != MathUnit::Number && operand->unit != MathUnit::Number)
                return std::nullopt;
            result = MathQuantity{result->value * operand->value,
                                  result->unit == MathUnit::Number ? operand->unit : result->unit};
        } else if (nodes[index].type == CssNodeType::Slash) {
            if (operand->unit != MathUnit::Number)
                return std::nullopt;
            // Dividing by zero is no failure: floating-point division gives an infinity or NaN.
            result->value /= operand->value;
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// Gathers the nodes between plus and minus signs into products, so 10 - 2 * 3 + 1 adds 10, -6 and
// 1 to give 5. An empty span, or a sign with nothing on one side, hands Product an empty span and
// fails.
std::optional<MathQuantity> Sum(NodeSpan nodes, const MathContext &context)
{
    std::optional<MathQuantity> result;
    double sign = 1;
    std::size_t start = 0;
    // Runs one step past the last node, so that the final product, which no sign follows, is added
    // too.
    for (std::size_t index = 0; index <= nodes.size(); ++index) {
        if (index < nodes.size() && !IsDelim(nodes[index], '+') && !IsDelim(nodes[index], '-'))
            continue;
        const std::optional<MathQuantity> product = Product(nodes.subspan(start, index - start), context);
        if (!product || (result && product->unit != result->unit))
            return std::nullopt;
        result = MathQuantity{(result ? result->value : 0) + sign * product->value, product->unit};
        // The sign just met belongs to the product after it, so it is stored only once the one
        // before has been added.
        if (index < nodes.size())
            sign = IsDelim(nodes[index], '-') ? -1 : 1;
        start = index + 1;
    }
    return result;
}

} // namespace

bool IsMathFunction(const CssNode &node)
{
    if (node.type != CssNodeType::Function)
        return false;
    for (std::string_view name : {"calc", "min", "max", "clamp", "abs", "sign"})
        if (EqualsLowerAscii(node.text, name))
            return true;
    return false;
}

std::optional<MathQuantity> MathTerm(const CssNode &node, const MathContext &context)
{
    switch (node.type) {
    case CssNodeType::Number:
        return MathQuantity{node.number, MathUnit::Number};
    case CssNodeType::Percentage:
        return MathQuantity{node.number, MathUnit::Percentage};
    case CssNodeType::Dimension:
        // Without a dimension reader in the context, any dimension makes the expression fail.
        return context.dimension ? context.dimension(node) : std::nullopt;
    case CssNodeType::Block:
        return Sum(node.children, context);
    case CssNodeType::Function:
        if (IsMathFunction(node))
            return MathFunction(node, context);
        return std::nullopt;
    case CssNodeType::Ident:
        // The caller's keywords come before the constants, so one named "e" would hide Euler's
        // number. Their names must be lower case to match.
        for (const MathKeyword &keyword : context.keywords)
            if (EqualsLowerAscii(node.text, keyword.name))
                return MathQuantity{keyword.value, MathUnit::Number};
        if (EqualsLowerAscii(node.text, "pi"))
            return MathQuantity{std::numbers::pi, MathUnit::Number};
        if (EqualsLowerAscii(node.text, "e"))
            return MathQuantity{std::numbers::e, MathUnit::Number};
        if (EqualsLowerAscii(node.text, "infinity"))
            return MathQuantity{std::numeric_limits<double>::infinity(), MathUnit::Number};
        // The hyphen is part of the identifier here, not a minus sign for Sum to split at.
        if (EqualsLowerAscii(node.text, "-infinity"))
            return MathQuantity{-std::numeric_limits<double>::infinity(), MathUnit::Number};
        if (EqualsLowerAscii(node.text, "nan"))
            return MathQuantity{std::numeric_limits<double>::quiet_NaN(), MathUnit::Number};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
