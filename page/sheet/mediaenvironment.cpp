#include "sheet/mediaenvironment.h"

#include "sheet/conditionreader.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <charconv>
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

// How deep calc() and parentheses in it may nest in a feature's value.
constexpr int DeepestCalc = 32;

// Reads one query at a time; three-valued as Media Queries 4 asks: nothing means unknown.
class MediaParser {
public:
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
        if (peek() == '(' || startsWord("not (") || startsWord("not("))
            return ReadCondition(m_text.substr(m_position), leafTest()) == Truth::True;
        bool negated = false;
        std::string word = LowerAscii(ident());
        if (word == "not" || word == "only") {
            negated = word == "not";
            skipWhitespace();
            word = LowerAscii(ident());
        }
        if (word.empty() || word == "and" || word == "or" || word == "not" || word == "only" ||
            word == "layer")
            return false;
        bool result = word == "all" || word == "screen";
        skipWhitespace();
        if (!atEnd()) {
            if (LowerAscii(ident()) != "and")
                return false;
            const std::optional<Truth> rest =
                ReadCondition(m_text.substr(m_position), leafTest(), Joining::AndOnly);
            if (rest != Truth::True && rest != Truth::False)
                return false;
            result = result && rest == Truth::True;
        }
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

    // A value as written, in the unit of the feature's value: "40em" is 640 pixels.
    static std::optional<FeatureValue> Written(std::string_view text)
    {
        text = Trimmed(text);
        if (text.empty())
            return std::nullopt;
        if (EqualsLowerAscii(text.substr(0, 5), "calc(")) {
            std::size_t position = 0;
            const std::optional<double> value = CalcOperand(text, position, 0);
            if (!value || position != text.size())
                return std::nullopt;
            return FeatureValue{*value, {}};
        }
        if (IsAsciiAlpha(text[0]) || (text[0] == '-' && text.size() > 1 && IsAsciiAlpha(text[1])))
            return FeatureValue{std::nullopt, LowerAscii(text)};
        const std::size_t slash = text.find('/');
        if (slash != std::string_view::npos) {
            const std::optional<FeatureValue> top = Written(text.substr(0, slash));
            const std::optional<FeatureValue> bottom = Written(text.substr(slash + 1));
            if (!top || !bottom || !top->number || !bottom->number || *bottom->number == 0)
                return std::nullopt;
            return FeatureValue{*top->number / *bottom->number, {}};
        }
        std::size_t end = 0;
        while (end < text.size() && (IsAsciiDigit(text[end]) || text[end] == '.' || text[end] == '-' ||
                                     text[end] == '+' || text[end] == 'e' || text[end] == 'E'))
            ++end;
        // An 'e' may start a unit ("em"): give it back when no digit follows it.
        while (end > 0 &&
               (text[end - 1] == 'e' || text[end - 1] == 'E' || text[end - 1] == '-' || text[end - 1] == '+'))
            --end;
        std::string_view digits = text.substr(0, end);
        if (!digits.empty() && digits[0] == '+')
            digits.remove_prefix(1);
        double number = 0;
        const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || stop != digits.data() + digits.size() || !std::isfinite(number))
            return std::nullopt;
        const std::string unit = LowerAscii(Trimmed(text.substr(end)));
        static constexpr std::pair<std::string_view, double> Units[] = {
            {"", 1},           {"px", 1},          {"em", 16},        {"rem", 16},       {"ex", 8},
            {"ch", 8},         {"vw", 12.8},       {"vh", 8},         {"vmin", 8},       {"vmax", 12.8},
            {"cm", 96 / 2.54}, {"mm", 9.6 / 2.54}, {"q", 2.4 / 2.54}, {"in", 96},        {"pt", 96.0 / 72},
            {"pc", 16},        {"dppx", 1},        {"x", 1},          {"dpi", 1.0 / 96}, {"dpcm", 2.54 / 96}};
        for (const auto &[name, factor] : Units)
            if (unit == name)
                return FeatureValue{number * factor, {}};
        return std::nullopt;
    }

    // calc() over the values Written reads: sums and differences (with spaces around the
    // sign), products, quotients and parentheses, each as deep as the nesting allows.
    static void SkipSpaces(std::string_view text, std::size_t &position)
    {
        while (position < text.size() && IsAsciiWhitespace(text[position]))
            ++position;
    }

    static std::optional<double> CalcOperand(std::string_view text, std::size_t &position, int depth)
    {
        SkipSpaces(text, position);
        const bool calc = EqualsLowerAscii(text.substr(position, 5), "calc(");
        if (calc || (position < text.size() && text[position] == '(')) {
            if (depth >= DeepestCalc)
                return std::nullopt;
            position += calc ? 5 : 1;
            const std::optional<double> value = CalcSum(text, position, depth + 1);
            SkipSpaces(text, position);
            if (!value || position >= text.size() || text[position] != ')')
                return std::nullopt;
            ++position;
            return value;
        }
        const std::size_t start = position;
        while (position < text.size() && !IsAsciiWhitespace(text[position]) && text[position] != ')' &&
               text[position] != '*' && text[position] != '/' && text[position] != '(')
            ++position;
        const std::optional<FeatureValue> value = Written(text.substr(start, position - start));
        return value ? value->number : std::nullopt;
    }

    static std::optional<double> CalcProduct(std::string_view text, std::size_t &position, int depth)
    {
        std::optional<double> value = CalcOperand(text, position, depth);
        while (value) {
            SkipSpaces(text, position);
            if (position >= text.size() || (text[position] != '*' && text[position] != '/'))
                break;
            const bool divide = text[position++] == '/';
            const std::optional<double> operand = CalcOperand(text, position, depth);
            if (!operand)
                return std::nullopt;
            // Dividing by zero gives an infinite length, as in Chromium; 0 / 0 gives zero.
            value = divide ? *value / *operand : *value * *operand;
            if (std::isnan(*value))
                value = 0;
        }
        return value;
    }

    static std::optional<double> CalcSum(std::string_view text, std::size_t &position, int depth)
    {
        std::optional<double> value = CalcProduct(text, position, depth);
        while (value) {
            SkipSpaces(text, position);
            if (position + 1 >= text.size() || (text[position] != '+' && text[position] != '-') ||
                !IsAsciiWhitespace(text[position + 1]))
                break;
            const bool subtract = text[position++] == '-';
            const std::optional<double> operand = CalcProduct(text, position, depth);
            if (!operand)
                return std::nullopt;
            value = subtract ? *value - *operand : *value + *operand;
        }
        return value;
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
        return std::nullopt;
    }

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

    std::optional<bool> feature(std::string_view text) const
    {
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos) {
            std::string name = LowerAscii(Trimmed(text.substr(0, colon)));
            std::string_view operation = "=";
            if (name.starts_with("min-") || name.starts_with("max-")) {
                operation = name[1] == 'i' ? ">=" : "<=";
                name.erase(0, 4);
            }
            if (name.starts_with("-webkit-min-") || name.starts_with("-webkit-max-")) {
                operation = name[9] == 'i' ? ">=" : "<=";
                name = "-webkit-" + name.substr(12);
            }
            const std::optional<FeatureValue> actual = valueOf(name);
            const std::optional<FeatureValue> wanted = Written(text.substr(colon + 1));
            if (!actual || !wanted)
                return std::nullopt;
            if (actual->number && wanted->number)
                return Compare(*actual->number, operation, *wanted->number);
            if (!actual->number && !wanted->number && operation == "=")
                return actual->keyword == wanted->keyword;
            return std::nullopt;
        }
        const std::size_t operatorStart = text.find_first_of("<>=");
        if (operatorStart == std::string_view::npos) {
            const std::optional<FeatureValue> actual = valueOf(LowerAscii(text));
            if (!actual)
                return std::nullopt;
            return actual->number ? *actual->number != 0 : actual->keyword != "none";
        }
        // Range syntax: "width >= 600px", "600px <= width", "400px < width < 700px".
        std::vector<std::string_view> parts;
        std::vector<std::string_view> operations;
        std::size_t position = 0;
        while (true) {
            const std::size_t next = text.find_first_of("<>=", position);
            parts.push_back(Trimmed(text.substr(position, next - position)));
            if (next == std::string_view::npos)
                break;
            const std::size_t length =
                next + 1 < text.size() && text[next + 1] == '=' && text[next] != '=' ? 2 : 1;
            operations.push_back(text.substr(next, length));
            position = next + length;
        }
        if (parts.size() == 2) {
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
            const std::optional<bool> aboveLow =
                Compare(*actual->number, Flipped(operations[0]), *low->number);
            const std::optional<bool> belowHigh = Compare(*actual->number, operations[1], *high->number);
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
    int depth = 0;
    for (std::size_t position = 0; position <= queries.size(); ++position) {
        const char c = position < queries.size() ? queries[position] : ',';
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth <= 0) {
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
