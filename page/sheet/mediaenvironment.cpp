/*
 * Decides whether CSS media queries hold for a given window size and colour preference. A query
 * list is cut at its top-level commas, and a short-lived parser reads one query at a time, moving
 * a cursor past the media type and handing the bracketed rest to the condition reader. That reader
 * calls back for a bracket, where the feature's actual value is looked up, the wanted value is
 * read from the text, and the two are compared. A missing result stands for unknown on the way up,
 * and turns into false for the query as a whole.
 */
#include "sheet/mediaenvironment.h"

#include "sheet/conditionreader.h"
#include "syntax/csstokens.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"
#include "values/cssmath.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a media feature's value is: a number in the feature's own unit (pixels, dots per
// pixel, a plain count or ratio), or a keyword.
struct FeatureValue {
    std::optional<double> number;
    std::string keyword; // lower case
};

// Features whose value no reading changes: a number, or a keyword where one is given. As
// headless Chromium, the browser readings are checked against, reports them.
struct FixedFeature {
    std::string_view name;
    // Used just when the keyword is empty, so the zeros beside keywords carry no meaning.
    double number;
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
        skipWhitespace();
        if (atEnd())
            return false;
        // Without a media type the whole query is one condition, and nothing has been consumed
        // when it is handed over. An unknown condition is not true and so fails the query.
        if (peek() == '(' || startsWord("not (") || startsWord("not("))
            return ReadCondition(m_text.substr(m_position), leafTest()) == Truth::True;
        bool negated = false;
        std::string word = LowerAscii(ident());
        if (word == "not" || word == "only") {
            negated = word == "not";
            skipWhitespace();
            word = LowerAscii(ident());
        }
        // These words cannot name a media type. They fail before the negation is applied, so "not
        // and" does not hold.
        if (word.empty() || word == "and" || word == "or" || word == "not" || word == "only" ||
            word == "layer")
            return false;
        // Other types can be read but do not hold: "print" is false and "not print" is true.
        bool result = word == "all" || word == "screen";
        skipWhitespace();
        if (!atEnd()) {
            if (LowerAscii(ident()) != "and")
                return false;
            const std::optional<Truth> rest =
                ReadCondition(m_text.substr(m_position), leafTest(), Joining::AndOnly);
            // An unknown or unreadable rest must leave here, before the negation: otherwise "not
            // screen and (nonsense)" would turn into a match.
            if (rest != Truth::True && rest != Truth::False)
                return false;
            result = result && rest == Truth::True;
        }
        // In a 1280-pixel window "not screen and (min-width: 2000px)" arrives here with a false
        // result and so holds.
        return negated ? !result : result;
    }

private:
    bool atEnd() const { return m_position >= m_text.size(); }
    char peek() const { return m_text[m_position]; }

    void skipWhitespace()
    {
        while (!atEnd() && IsAsciiWhitespace(peek()))
            ++m_position;
    }

    bool startsWord(std::string_view word) const
    {
        return EqualsLowerAscii(m_text.substr(m_position, word.size()), word);
    }

    // Stays put and returns an empty view when no name character is at the cursor; query() takes
    // that as a missing word.
    std::string_view ident()
    {
        const std::size_t start = m_position;
        while (!atEnd() && IsCssNameChar(peek()))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    // A bracket holds a feature; a function the reader does not know is unknown.
    LeafTest leafTest() const
    {
        // The function holds this parser by pointer, so it may be used just while the parser
        // lives; query() passes it straight into ReadCondition().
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
        if (name == "width" || name == "device-width")
            return FeatureValue{m_environment.width, {}};
        if (name == "height" || name == "device-height")
            return FeatureValue{m_environment.height, {}};
        // 1280 / 800 gives 1.6, the same double as a written 16/10, so the exact "=" comparison
        // works on such ratios.
        if (name == "aspect-ratio" || name == "device-aspect-ratio")
            return FeatureValue{m_environment.width / m_environment.height, {}};
        if (name == "orientation")
            return FeatureValue{std::nullopt,
                                m_environment.width >= m_environment.height ? "landscape" : "portrait"};
        if (name == "prefers-color-scheme")
            return FeatureValue{std::nullopt, m_environment.dark ? "dark" : "light"};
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
        // A written number times its factor is in the common unit: 72pt gives 96 pixels, and
        // 192dpi gives 2 dots per pixel. The unit travels with the result so that lengths and
        // resolutions can be told apart.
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
        for (const auto &[name, factor, unit] : Units)
            if (EqualsLowerAscii(node.text, name))
                return MathQuantity{node.number * factor, unit};
        return std::nullopt;
    }

    // A number, a length or a resolution, or calc() and the like of them, in the unit of the
    // feature's value: "40em" is 640 pixels.
    static std::optional<double> Quantity(const CssNode &node)
    {
        if (node.type == CssNodeType::Block)
            return std::nullopt;
        const std::optional<MathQuantity> quantity = MathTerm(node, {.keywords = {}, .dimension = Dimension});
        if (!quantity || quantity->unit == MathUnit::Percentage || quantity->unit == MathUnit::Angle)
            return std::nullopt;
        // Dividing by zero gives an infinite length, as in Chromium; 0 / 0 gives zero.
        return std::isnan(quantity->value) ? 0 : quantity->value;
    }

    // A value as written: a keyword, a quantity, or a ratio ("16/9").
    static std::optional<FeatureValue> Written(std::string_view text)
    {
        text = Trimmed(text);
        if (text.empty())
            return std::nullopt;
        const std::vector<CssNode> nodes = ReadComponentValues(text);
        if (nodes.size() == 1 && nodes[0].type == CssNodeType::Ident)
            return FeatureValue{std::nullopt, LowerAscii(nodes[0].text)};
        // "16/9" arrives as three nodes and becomes about 1.78. A zero below the slash is refused,
        // so nothing is divided by zero here.
        if (nodes.size() == 3 && nodes[1].type == CssNodeType::Slash) {
            const std::optional<double> top = Quantity(nodes[0]);
            const std::optional<double> bottom = Quantity(nodes[2]);
            if (!top || !bottom || *bottom == 0)
                return std::nullopt;
            return FeatureValue{*top / *bottom, {}};
        }
        if (nodes.size() != 1)
            return std::nullopt;
        const std::optional<double> quantity = Quantity(nodes[0]);
        return quantity ? std::optional<FeatureValue>(FeatureValue{*quantity, {}}) : std::nullopt;
    }

    // Compares doubles exactly, with no tolerance. An operator outside these five gives nothing.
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
        return std::nullopt;
    }

    // For a comparison written with the feature on the right: "600px <= width" asks the same as
    // "width >= 600px". "=" reads the same both ways and comes back as it is.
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

    // Takes three forms in turn: a colon means name and value, an operator means a range, and
    // neither means the bare name. Actual values come from valueOf() and wanted ones from
    // Written(); when one of them is missing the answer is unknown, not false.
    std::optional<bool> feature(std::string_view text) const
    {
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos) {
            std::string name = LowerAscii(Trimmed(text.substr(0, colon)));
            std::string_view operation = "=";
            if (name.starts_with("min-") || name.starts_with("max-")) {
                // The second letter tells "min-" from "max-". "min-width: 40em" becomes width >=
                // 640, which a 1280-pixel window meets.
                operation = name[1] == 'i' ? ">=" : "<=";
                name.erase(0, 4);
            }
            if (name.starts_with("-webkit-min-") || name.starts_with("-webkit-max-")) {
                // Index 9 is the letter after the "m" of "min" or "max". The 12 characters of the
                // prefix go and "-webkit-" is put back, so "-webkit-min-device-pixel-ratio" is
                // looked up as "-webkit-device-pixel-ratio".
                operation = name[9] == 'i' ? ">=" : "<=";
                name = "-webkit-" + name.substr(12);
            }
            const std::optional<FeatureValue> actual = valueOf(name);
            const std::optional<FeatureValue> wanted = Written(text.substr(colon + 1));
            if (!actual || !wanted)
                return std::nullopt;
            if (actual->number && wanted->number)
                return Compare(*actual->number, operation, *wanted->number);
            // Keywords have no order, so "min-" or "max-" on a keyword feature is unknown, and so
            // is a keyword set against a number.
            if (!actual->number && !wanted->number && operation == "=")
                return actual->keyword == wanted->keyword;
            return std::nullopt;
        }
        const std::size_t operatorStart = text.find_first_of("<>=");
        if (operatorStart == std::string_view::npos) {
            const std::optional<FeatureValue> actual = valueOf(LowerAscii(text));
            if (!actual)
                return std::nullopt;
            // "(color)" is 8 and holds; "(grid)" is 0 and "(hover)" is "none", so these do not.
            return actual->number ? *actual->number != 0 : actual->keyword != "none";
        }
        // Range syntax: "width >= 600px", "600px <= width", "400px < width < 700px".
        std::vector<std::string_view> parts;
        std::vector<std::string_view> operations;
        std::size_t position = 0;
        // Leaves one part more than operators: "400px < width < 700px" gives 400px, width and
        // 700px with < and <. On the last round `next` is npos, and substr then runs to the end of
        // the text.
        while (true) {
            const std::size_t next = text.find_first_of("<>=", position);
            parts.push_back(Trimmed(text.substr(position, next - position)));
            if (next == std::string_view::npos)
                break;
            // "<=" and ">=" take two characters. "=" takes one, so "==" leaves an empty part
            // between two operators and the reading fails further on.
            const std::size_t length =
                next + 1 < text.size() && text[next + 1] == '=' && text[next] != '=' ? 2 : 1;
            operations.push_back(text.substr(next, length));
            position = next + length;
        }
        if (parts.size() == 2) {
            // The side that names a known feature decides the direction, with the left side tried
            // first.
            if (const std::optional<FeatureValue> actual = valueOf(LowerAscii(parts[0]))) {
                const std::optional<FeatureValue> wanted = Written(parts[1]);
                if (!actual->number || !wanted || !wanted->number)
                    return std::nullopt;
                return Compare(*actual->number, operations[0], *wanted->number);
            }
            const std::optional<FeatureValue> actual = valueOf(LowerAscii(parts[1]));
            const std::optional<FeatureValue> wanted = Written(parts[0]);
            if (!actual || !actual->number || !wanted || !wanted->number)
                return std::nullopt;
            return Compare(*actual->number, Flipped(operations[0]), *wanted->number);
        }
        if (parts.size() == 3) {
            const std::optional<FeatureValue> low = Written(parts[0]);
            const std::optional<FeatureValue> actual = valueOf(LowerAscii(parts[1]));
            const std::optional<FeatureValue> high = Written(parts[2]);
            if (!low || !actual || !high || !low->number || !actual->number || !high->number)
                return std::nullopt;
            // Both halves are turned so that the feature's value stands on the left: for "400px <
            // width < 700px" at 1280 pixels they read 1280 > 400, which is true, and 1280 < 700,
            // which is false.
            const std::optional<bool> aboveLow =
                Compare(*actual->number, Flipped(operations[0]), *low->number);
            const std::optional<bool> belowHigh = Compare(*actual->number, operations[1], *high->number);
            // Comparing an optional with false succeeds just when it holds false; an empty one
            // falls through to the next test.
            if (aboveLow == false || belowHigh == false)
                return false;
            if (!aboveLow || !belowHigh)
                return std::nullopt;
            return true;
        }
        return std::nullopt;
    }

    std::string_view m_text;
    const MediaEnvironment &m_environment;
    std::size_t m_position = 0;
};

} // namespace

bool MediaMatches(std::string_view queries, const MediaEnvironment &environment)
{
    if (Trimmed(queries).empty())
        return true;
    std::size_t start = 0;
    // Commas inside brackets do not split the list. A stray ')' can take the depth below zero, and
    // testing for "<= 0" keeps that from hiding the commas after it.
    int depth = 0;
    // The position one past the end counts as a comma, so the last query is closed by the same
    // branch as the others.
    for (std::size_t position = 0; position <= queries.size(); ++position) {
        const char c = position < queries.size() ? queries[position] : ',';
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth <= 0) {
            // An empty entry, as in "print,", does not hold, though a list that is empty as a
            // whole does.
            if (MediaParser(queries.substr(start, position - start), environment).query())
                return true;
            start = position + 1;
            depth = 0;
        }
    }
    return false;
}

std::optional<bool> MediaFeatureHolds(std::string_view feature, const MediaEnvironment &environment)
{
    return MediaParser({}, environment).featureHolds(feature);
}
