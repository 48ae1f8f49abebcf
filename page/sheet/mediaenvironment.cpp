/*
 * Decides whether media queries hold for a described screen. MediaMatches splits the list at its
 * commas and gives each piece to a fresh MediaParser, stopping at the first that holds. The parser
 * reads a media type itself and leaves conditions to ReadCondition, which calls back into
 * feature() for what stands in brackets. There the environment's value and the written one are
 * brought to plain numbers or keywords and compared. An unknown answer stays unknown on the way up
 * and becomes false only in query().
 */
#include "sheet/mediaenvironment.h"

#include "sheet/conditionreader.h"
#include "syntax/csstokenizer.h"
#include "syntax/csstokens.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"
#include "values/cssmath.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// What a media feature's value is: a number in the feature's own unit (pixels, dots per
// pixel, a plain count or ratio), or a keyword.
struct FeatureValue {
    // When this is set the keyword is left empty; the comparisons look at this field to tell the
    // two kinds of value apart.
    std::optional<double> number;
    std::string keyword; // lower case
};

// Features whose value no reading changes: a number, or a keyword where one is given. As
// headless Chromium, the browser readings are checked against, reports them.
struct FixedFeature {
    std::string_view name;
    double number;
    // Empty for a feature that is a number. When it is given, the number beside it is ignored.
    std::string_view keyword;
};

constexpr FixedFeature FixedFeatures[] = {
    {"resolution", 1, {}},
    {"-webkit-device-pixel-ratio", 1, {}},
    {"color", 8, {}},
    {"color-index", 0, {}},
    {"monochrome", 0, {}},
    {"grid", 0, {}},
    {"prefers-reduced-motion", 0, "no-preference"},
    {"prefers-contrast", 0, "no-preference"},
    {"prefers-reduced-transparency", 0, "no-preference"},
    {"prefers-reduced-data", 0, "no-preference"},
    {"forced-colors", 0, "none"},
    {"hover", 0, "none"},
    {"any-hover", 0, "none"},
    {"pointer", 0, "none"},
    {"any-pointer", 0, "none"},
    {"scripting", 0, "enabled"},
    {"update", 0, "fast"},
    {"display-mode", 0, "browser"},
    {"dynamic-range", 0, "standard"},
    {"video-dynamic-range", 0, "standard"},
    {"color-gamut", 0, "srgb"},
    {"overflow-block", 0, "scroll"},
    {"overflow-inline", 0, "scroll"},
};

// Reads one query at a time; three-valued as Media Queries 4 asks: nothing means unknown.
class MediaParser {
public:
    // Keeps a view and a reference, so both the text and the environment must outlive the parser.
    MediaParser(std::string_view text, const MediaEnvironment &environment)
        : m_text(text)
        , m_environment(environment)
    {}

    std::optional<bool> featureHolds(std::string_view text) const { return feature(text); }

    // A whole query; false when it cannot be read or does not hold.
    bool query()
    {
        CssTokenizer tokens(m_text);
        CssToken token = tokens.NextNonWhitespace();
        // A query without a media type starts with '(' or with `not` and then '('. The token after
        // `not` is read only when the first one is `not`. ReadCondition gets the text from
        // token.begin, so it sees the `not` and applies it itself.
        if (token.type == CssTokenType::OpenParen ||
            (token.type == CssTokenType::Ident && EqualsLowerAscii(token.value, "not") &&
             tokens.NextNonWhitespace().type == CssTokenType::OpenParen))
            return ReadCondition(m_text.substr(token.begin), leafTest()) == Truth::True;
        tokens.Seek(token.end); // back from looking past `not`
        if (token.type != CssTokenType::Ident)
            return false;
        bool negated = false;
        std::string word = LowerAscii(token.value);
        // `not` turns the whole query round at the end. `only` changes nothing except that a media
        // type must follow it.
        if (word == "not" || word == "only") {
            negated = word == "not";
            token = tokens.NextNonWhitespace();
            if (token.type != CssTokenType::Ident)
                return false;
            word = LowerAscii(token.value);
        }
        // These words cannot name a media type. Without this test `not or` would read as the
        // negation of an unmatched type and would hold.
        if (word == "and" || word == "or" || word == "not" || word == "only" || word == "layer")
            return false;
        // Another type, such as print, is readable but does not match, so `not print` holds.
        bool result = word == "all" || word == "screen";
        token = tokens.NextNonWhitespace();
        if (token.type != CssTokenType::End) {
            if (token.type != CssTokenType::Ident || !EqualsLowerAscii(token.value, "and"))
                return false;
            const std::optional<Truth> rest =
                ReadCondition(m_text.substr(token.end), leafTest(), Joining::AndOnly);
            // An unreadable or unknown rest answers false before the negation below is reached;
            // otherwise `not screen and (something-unknown: 1)` would hold.
            if (rest != Truth::True && rest != Truth::False)
                return false;
            result = result && rest == Truth::True;
        }
        // With a width of 1280, `not screen and (min-width: 2000px)` has a false result here and
        // therefore holds.
        return negated ? !result : result;
    }

private:
    // A bracket holds a feature; a function the reader does not know is unknown.
    LeafTest leafTest() const
    {
        // The closure captures this, so it may not outlive the parser; query() uses it only during
        // the call to ReadCondition.
        return [this](const ConditionLeaf &leaf) {
            if (!leaf.function.empty())
                return Truth::Unknown;
            const std::optional<bool> holds = feature(leaf.inside);
            return !holds ? Truth::Unknown : *holds ? Truth::True : Truth::False;
        };
    }

    // The environment's value of a feature; nothing for a feature Chromium does not know.
    std::optional<FeatureValue> valueOf(std::string_view name) const
    {
        // The window is taken to fill the screen, so the device sizes are the same numbers as the
        // window's.
        if (name == "width" || name == "device-width")
            return FeatureValue{m_environment.width, {}};
        if (name == "height" || name == "device-height")
            return FeatureValue{m_environment.height, {}};
        // 1280 by 800 gives 1.6, the number that Value makes of "16/10", so both sides are
        // compared as plain quotients.
        if (name == "aspect-ratio" || name == "device-aspect-ratio")
            return FeatureValue{m_environment.width / m_environment.height, {}};
        if (name == "orientation")
            return FeatureValue{std::nullopt,
                                m_environment.width >= m_environment.height ? "landscape" : "portrait"};
        if (name == "prefers-color-scheme")
            return FeatureValue{std::nullopt, m_environment.dark ? "dark" : "light"};
        // An empty keyword in the table marks a numeric feature. A name found nowhere gives
        // nothing, which makes the feature unknown rather than false.
        for (const FixedFeature &fixed : FixedFeatures)
            if (fixed.name == name)
                return fixed.keyword.empty() ? FeatureValue{fixed.number, {}}
                                             : FeatureValue{std::nullopt, std::string(fixed.keyword)};
        return std::nullopt;
    }

    // A length's unit in pixels, as a 1280×800 window of 16-pixel text measures it, and a
    // resolution's in dots per pixel.
    static std::optional<MathQuantity> Dimension(const CssNode &node)
    {
        // Each factor turns one unit into pixels or dots per pixel: vw is 1280 / 100, vh is 800 /
        // 100, a centimetre is 96 / 2.54 pixels and q is a quarter of a millimetre, 2.4 / 2.54.
        static constexpr struct {
            std::string_view name;
            double factor;
            MathUnit unit;
        } Units[] = {{"px", 1, MathUnit::Length},
                     {"em", 16, MathUnit::Length},
                     {"rem", 16, MathUnit::Length},
                     {"ex", 8, MathUnit::Length},
                     {"ch", 8, MathUnit::Length},
                     {"vw", 12.8, MathUnit::Length},
                     {"vh", 8, MathUnit::Length},
                     {"vmin", 8, MathUnit::Length},
                     {"vmax", 12.8, MathUnit::Length},
                     {"cm", 96 / 2.54, MathUnit::Length},
                     {"mm", 9.6 / 2.54, MathUnit::Length},
                     {"q", 2.4 / 2.54, MathUnit::Length},
                     {"in", 96, MathUnit::Length},
                     {"pt", 96.0 / 72, MathUnit::Length},
                     {"pc", 16, MathUnit::Length},
                     {"dppx", 1, MathUnit::Resolution},
                     {"x", 1, MathUnit::Resolution},
                     {"dpi", 1.0 / 96, MathUnit::Resolution},
                     {"dpcm", 2.54 / 96, MathUnit::Resolution}};
        // The node's text is the unit as written, matched without ASCII case; a unit missing from
        // the table makes the whole value unreadable.
        for (const auto &[name, factor, unit] : Units)
            if (EqualsLowerAscii(node.text, name))
                return MathQuantity{node.number * factor, unit};
        return std::nullopt;
    }

    // A number, a length or a resolution, or calc() and the like of them, in the unit of the
    // feature's value: "40em" is 640 pixels.
    static std::optional<double> Quantity(const CssNode &node)
    {
        // A bare block is no value of its own, so it is refused before MathTerm is asked.
        if (node.type == CssNodeType::Block)
            return std::nullopt;
        const std::optional<MathQuantity> quantity = MathTerm(node, {.keywords = {}, .dimension = Dimension});
        // No feature here is measured in percentages or angles, so they make the value unreadable.
        // For what remains only the number is handed on.
        if (!quantity || quantity->unit == MathUnit::Percentage || quantity->unit == MathUnit::Angle)
            return std::nullopt;
        // Dividing by zero gives an infinite length, as in Chromium; 0 / 0 gives zero.
        return std::isnan(quantity->value) ? 0 : quantity->value;
    }

    // A value as written: a keyword, a quantity, or a ratio ("16/9").
    static std::optional<FeatureValue> Value(std::string_view text)
    {
        text = Trimmed(text);
        if (text.empty())
            return std::nullopt;
        const std::vector<CssNode> nodes = ReadComponentValues(text);
        if (nodes.size() == 1 && nodes[0].type == CssNodeType::Ident)
            return FeatureValue{std::nullopt, LowerAscii(nodes[0].text)};
        if (nodes.size() == 3 && nodes[1].type == CssNodeType::Slash) {
            const std::optional<double> top = Quantity(nodes[0]);
            const std::optional<double> bottom = Quantity(nodes[2]);
            // A ratio over zero is unreadable rather than infinite, unlike a length that calc()
            // divides by zero. "16/9" gives about 1.78.
            if (!top || !bottom || *bottom == 0)
                return std::nullopt;
            return FeatureValue{*top / *bottom, {}};
        }
        if (nodes.size() != 1)
            return std::nullopt;
        const std::optional<double> quantity = Quantity(nodes[0]);
        return quantity ? std::optional<FeatureValue>(FeatureValue{*quantity, {}}) : std::nullopt;
    }

    static std::optional<bool> Compare(double left, std::string_view operation, double right)
    {
        if (operation == "<")
            return left < right;
        if (operation == "<=")
            return left <= right;
        if (operation == ">")
            return left > right;
        if (operation == ">=")
            return left >= right;
        if (operation == "=")
            return left == right;
        // An operation other than these five leaves the answer unknown instead of false.
        return std::nullopt;
    }

    // Turns a comparison round so that the feature can stand on the left: "600px <= width" becomes
    // width >= 600px. '=' reads the same both ways and is returned as it is.
    static std::string_view Flipped(std::string_view operation)
    {
        if (operation == "<")
            return ">";
        if (operation == "<=")
            return ">=";
        if (operation == ">")
            return "<";
        if (operation == ">=")
            return "<=";
        return operation;
    }

    // The name a part of a feature gives when it is one word: "min-width", lower case.
    static std::optional<std::string> Name(std::span<const CssToken> part)
    {
        // A part of several tokens, or of one that is not a word, can only be a value.
        if (part.size() != 1 || part[0].type != CssTokenType::Ident)
            return std::nullopt;
        return LowerAscii(part[0].value);
    }

    // The environment's value of the feature a part names; nothing when it names none.
    std::optional<FeatureValue> valueOfPart(std::span<const CssToken> part) const
    {
        const std::optional<std::string> name = Name(part);
        return name ? valueOf(*name) : std::nullopt;
    }

    // Cuts the part's own text out again, from its first token to the end of its last, because
    // Value reads text and not tokens. An empty part gives an empty view, which Value refuses.
    static std::string_view Written(std::string_view text, std::span<const CssToken> part)
    {
        return part.empty() ? std::string_view()
                            : text.substr(part.front().begin, part.back().end - part.front().begin);
    }

    // Reads two forms. A colon as the second token means "name: value", where a min- or max-
    // prefix supplies the comparison. Otherwise the tokens are cut at '<', '>' and '=' into parts,
    // and the number of parts decides how they are read.
    std::optional<bool> feature(std::string_view text) const
    {
        // The tokens at the feature's own depth, a block standing as its opening token.
        std::vector<CssToken> tokens;
        CssTokenizer tokenizer(text);
        for (CssToken token = tokenizer.Next(); token.type != CssTokenType::End; token = tokenizer.Next()) {
            // A block becomes one token that reaches past its closing bracket, so a sign inside
            // calc() is not taken for a comparison and Written() returns the block whole. The min
            // keeps the end within the text when the block is never closed.
            if (OpensCssBlock(token)) {
                token.end = std::min(CssBlockClose(text, token.begin) + 1, text.size());
                tokenizer.Seek(token.end);
            }
            if (token.type != CssTokenType::Whitespace)
                tokens.push_back(std::move(token));
        }
        // The parts below are spans over this vector, so tokens must not change from here on.
        const std::span<const CssToken> all(tokens);
        if (tokens.size() >= 2 && tokens[1].type == CssTokenType::Colon) {
            std::optional<std::string> name = Name(all.first(1));
            if (!name)
                return std::nullopt;
            std::string_view operation = "=";
            // The second letter tells min- from max-: "min-width" becomes ">=" on "width" and
            // "max-width" becomes "<=" on it.
            if (name->starts_with("min-") || name->starts_with("max-")) {
                operation = (*name)[1] == 'i' ? ">=" : "<=";
                name->erase(0, 4);
            }
            // Here the telling letter is at position 9 and the prefix is 12 characters long:
            // "-webkit-min-device-pixel-ratio" becomes ">=" on "-webkit-device-pixel-ratio".
            if (name->starts_with("-webkit-min-") || name->starts_with("-webkit-max-")) {
                operation = (*name)[9] == 'i' ? ">=" : "<=";
                *name = "-webkit-" + name->substr(12);
            }
            const std::optional<FeatureValue> actual = valueOf(*name);
            const std::optional<FeatureValue> wanted = Value(text.substr(tokens[1].end));
            if (!actual || !wanted)
                return std::nullopt;
            if (actual->number && wanted->number)
                return Compare(*actual->number, operation, *wanted->number);
            // Keywords can only be equal or not, so a min- or max- prefix on a keyword feature is
            // unknown, as is a number set against a keyword.
            if (!actual->number && !wanted->number && operation == "=")
                return actual->keyword == wanted->keyword;
            return std::nullopt;
        }
        // Range syntax: "width >= 600px", "600px <= width", "400px < width < 700px".
        std::vector<std::span<const CssToken>> parts;
        std::vector<std::string> operations;
        std::size_t partStart = 0;
        // Runs one step past the last token so that the last part is closed too. "width >= 600px"
        // gives the parts "width" and "600px" and the single operation ">=".
        for (std::size_t index = 0; index <= tokens.size(); ++index) {
            const char character = index < tokens.size() ? CssTokenCharacter(tokens[index]) : '\0';
            if (index < tokens.size() && character != '<' && character != '>' && character != '=')
                continue;
            parts.push_back(all.subspan(partStart, index - partStart));
            if (index == tokens.size())
                break;
            std::string operation(1, character);
            // "<=" is two tokens without whitespace between; a comment is nothing.
            if (character != '=' && index + 1 < tokens.size() &&
                CssTokenCharacter(tokens[index + 1]) == '=' &&
                CssTokenizer(text.substr(tokens[index].end, tokens[index + 1].begin - tokens[index].end))
                        .Next()
                        .type == CssTokenType::End)
                operation += tokens[++index].value;
            operations.push_back(std::move(operation));
            partStart = index + 1;
        }
        if (parts.size() == 1) {
            const std::optional<FeatureValue> actual = valueOfPart(parts[0]);
            if (!actual)
                return std::nullopt;
            return actual->number ? *actual->number != 0 : actual->keyword != "none";
        }
        // The feature may stand on either side. The left part is tried first, and only when it
        // names no known feature is the right one taken, with the comparison turned round.
        if (parts.size() == 2) {
            if (const std::optional<FeatureValue> actual = valueOfPart(parts[0])) {
                const std::optional<FeatureValue> wanted = Value(Written(text, parts[1]));
                if (!actual->number || !wanted || !wanted->number)
                    return std::nullopt;
                return Compare(*actual->number, operations[0], *wanted->number);
            }
            const std::optional<FeatureValue> actual = valueOfPart(parts[1]);
            const std::optional<FeatureValue> wanted = Value(Written(text, parts[0]));
            if (!actual || !actual->number || !wanted || !wanted->number)
                return std::nullopt;
            return Compare(*actual->number, Flipped(operations[0]), *wanted->number);
        }
        // The feature must be in the middle. "400px < width < 700px" is tested as width > 400px,
        // which is the first operation flipped, and width < 700px.
        if (parts.size() == 3) {
            const std::optional<FeatureValue> low = Value(Written(text, parts[0]));
            const std::optional<FeatureValue> actual = valueOfPart(parts[1]);
            const std::optional<FeatureValue> high = Value(Written(text, parts[2]));
            if (!low || !actual || !high || !low->number || !actual->number || !high->number)
                return std::nullopt;
            const std::optional<bool> aboveLow =
                Compare(*actual->number, Flipped(operations[0]), *low->number);
            const std::optional<bool> belowHigh = Compare(*actual->number, operations[1], *high->number);
            // One false side settles the answer.
            if (aboveLow == false || belowHigh == false)
                return false;
            if (!aboveLow || !belowHigh)
                return std::nullopt;
            return true;
        }
        // More than two comparisons form no feature.
        return std::nullopt;
    }

    std::string_view m_text;
    const MediaEnvironment &m_environment;
};

} // namespace

bool MediaMatches(std::string_view queries, const MediaEnvironment &environment)
{
    CssTokenizer tokens(queries);
    // Comments alone are an empty list.
    if (tokens.NextNonWhitespace().type == CssTokenType::End)
        return true;
    // The bound includes queries.size() so that a trailing comma leaves one more, empty query,
    // which fails to read. After the last query, start moves past the end and the loop stops.
    for (std::size_t start = 0; start <= queries.size();) {
        const std::size_t comma = SeekCssToken(queries, start, ",");
        // A query that cannot be read counts only against itself; the ones after it are still
        // tried.
        if (MediaParser(queries.substr(start, comma - start), environment).query())
            return true;
        start = comma + 1;
    }
    return false;
}

std::optional<bool> MediaFeatureHolds(std::string_view feature, const MediaEnvironment &environment)
{
    // The parser's own text stays empty because featureHolds reads the text it is given, and never
    // m_text.
    return MediaParser({}, environment).featureHolds(feature);
}
