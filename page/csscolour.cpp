/*
 * Reads a CSS colour text into a kind and, when it is fully opaque, its eight-bit channels. The
 * text is split into tokens, and the token's type picks the hex, name or function reader; function
 * arguments are first sorted by syntax, then computed. Malformed input ends as Unreadable, while
 * NotOpaque means the text was understood but the colour lets something through. Tokens hold views
 * into the input text and Arguments points at tokens, so both must outlive the reading.
 * ParseCssColour accepts one colour alone, ParseCssBackgroundColour at most one among other words.
 */
#include "csscolour.h"

#include "csskeywords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Function covers a name together with its opening parenthesis, so an opening parenthesis has no
// type of its own and becomes Other when it stands alone.
enum class TokenType {
    Ident,
    Function,
    Hash,
    Number,
    Percentage,
    Dimension,
    Comma,
    Slash,
    CloseParen,
    Other
};

struct Token {
    TokenType type;
    std::string_view text; // name of an ident, function or hash; unit of a dimension
    double number = 0;     // of a number, percentage or dimension
};

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one piece. The cast is needed
// because char may be signed, and such bytes would then compare as negative.
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c) || c == '-';
}

// Splits a value into the few tokens a colour is made of; whitespace and comments go.
// Anything else (strings, escapes, brackets) becomes Other and makes the value unreadable
// wherever it matters.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view text)
        : m_text(text)
    {}

    // next() returns nothing for whitespace and comments but still moves forward, which is what
    // ends this loop.
    std::vector<Token> tokens()
    {
        std::vector<Token> result;
        while (m_position < m_text.size())
            if (std::optional<Token> token = next())
                result.push_back(*token);
        return result;
    }

private:
    // Reading past the end gives '\0', which passes none of the digit, sign or name tests, so the
    // look-ahead below needs no bounds checks.
    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }

    bool startsNumber(std::size_t position) const
    {
        char c = at(position);
        if (c == '+' || c == '-')
            c = at(++position);
        return IsDigit(c) || (c == '.' && IsDigit(at(position + 1)));
    }

    // One leading '-' may precede the name, and a second one also counts, so "-moz" and "--x"
    // start a name while "-" alone and "-5" do not.
    bool startsIdent(std::size_t position) const
    {
        if (at(position) == '-')
            ++position;
        return IsNameStart(at(position)) || (position > 0 && at(position - 1) == '-' && at(position) == '-');
    }

    // May return an empty name, as for a '#' with nothing behind it; HashColour refuses that by
    // its length.
    std::string_view name()
    {
        const std::size_t start = m_position;
        while (m_position < m_text.size() && IsNameChar(m_text[m_position]))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    // Call only where startsNumber holds, so that there is at least one digit to read. The
    // characters are consumed even when the value does not fit a double, as with 1e999, and the
    // caller then records Other.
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
        // An 'e' belongs to the number only when digits follow it, so "2e3" is 2000 but "1em"
        // stays 1 with the unit em.
        if ((at(m_position) == 'e' || at(m_position) == 'E') &&
            (IsDigit(at(m_position + 1)) ||
             ((at(m_position + 1) == '+' || at(m_position + 1) == '-') && IsDigit(at(m_position + 2))))) {
            m_position += 2;
            while (IsDigit(at(m_position)))
                ++m_position;
        }
        std::string_view digits = m_text.substr(start, m_position - start);
        // std::from_chars does not accept a leading plus sign.
        if (digits.front() == '+')
            digits.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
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
            // The escaped character is stepped over, so an escaped quote does not end the string.
            if (c == '\\')
                ++m_position;
        }
        // A backslash as the last character moves the position one past the end; this brings it
        // back.
        m_position = std::min(m_position, m_text.size());
    }

    // Returns nothing when the characters read leave no token. The order of the tests matters: a
    // comment must be tried before a plain '/', and a number before a name, since either may begin
    // with '-'. Each path consumes at least one character.
    std::optional<Token> next()
    {
        const char c = m_text[m_position];
        if (IsWhitespace(c)) {
            ++m_position;
            return std::nullopt;
        }
        if (c == '/' && at(m_position + 1) == '*') {
            const std::size_t end = m_text.find("*/", m_position + 2);
            // An unfinished comment swallows the rest of the text.
            m_position = end == std::string_view::npos ? m_text.size() : end + 2;
            return std::nullopt;
        }
        if (c == '"' || c == '\'') {
            skipString(c);
            return Token{TokenType::Other, {}};
        }
        if (startsNumber(m_position)) {
            const std::optional<double> value = number();
            if (!value)
                return Token{TokenType::Other, {}};
            if (at(m_position) == '%') {
                ++m_position;
                return Token{TokenType::Percentage, {}, *value};
            }
            // A name directly behind the digits is the unit: "120deg" gives 120 with the text
            // "deg".
            if (startsIdent(m_position))
                return Token{TokenType::Dimension, name(), *value};
            return Token{TokenType::Number, {}, *value};
        }
        if (startsIdent(m_position)) {
            const std::string_view identifier = name();
            // Only a parenthesis that touches the name makes a function; "rgb (" gives an Ident
            // and then Other.
            if (at(m_position) == '(') {
                ++m_position;
                return Token{TokenType::Function, identifier};
            }
            return Token{TokenType::Ident, identifier};
        }
        ++m_position;
        switch (c) {
        case '#':
            return Token{TokenType::Hash, name()};
        case ',':
            return Token{TokenType::Comma, {}};
        case '/':
            return Token{TokenType::Slash, {}};
        case ')':
            return Token{TokenType::CloseParen, {}};
        default:
            return Token{TokenType::Other, {}};
        }
    }

    std::string_view m_text;
    std::size_t m_position = 0;
};

CssColour Opaque(Rgb colour)
{
    return {CssColourKind::Opaque, colour};
}

// For a colour that was understood but has an alpha below 1; its channels are not kept.
constexpr CssColour NotOpaque{CssColourKind::NotOpaque, {}};
constexpr CssColour Unreadable{CssColourKind::Unreadable, {}};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Rounds half up, as browsers do when they store a component in eight bits.
std::uint8_t Channel(double value)
{
    // The clamp has to come before the cast, because converting a double outside the target's
    // range is undefined. 127.5 gives 128, 300 gives 255 and -5 gives 0.
    return static_cast<std::uint8_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

// Takes the digits without '#', one or two per component. "f80" reads as 15, 8 and 0 and becomes
// (255, 136, 0).
CssColour HashColour(std::string_view digits)
{
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
        return Unreadable;
    // Alpha starts at 255, so the forms with three or six digits are opaque.
    std::array<int, 4> components{0, 0, 0, 255};
    const std::size_t width = digits.size() <= 4 ? 1 : 2;
    for (std::size_t index = 0; index * width < digits.size(); ++index) {
        int value = 0;
        for (std::size_t digit = 0; digit < width; ++digit) {
            const int hex = HexValue(digits[index * width + digit]);
            if (hex < 0)
                return Unreadable;
            value = value * 16 + hex;
        }
        // Multiplying by 17 repeats the digit: 8 becomes 136, which is hexadecimal 88.
        components[index] = width == 1 ? value * 17 : value;
    }
    if (components[3] != 255)
        return NotOpaque;
    return Opaque({static_cast<std::uint8_t>(components[0]), static_cast<std::uint8_t>(components[1]),
                   static_cast<std::uint8_t>(components[2])});
}

CssColour IdentColour(std::string_view identifier)
{
    if (EqualsLowerAscii(identifier, "transparent"))
        return NotOpaque;
    if (const std::optional<Rgb> named = FindCssKeyword(identifier))
        return Opaque(*named);
    return Unreadable;
}

// The arguments of rgb() or hsl(): three components and an optional alpha, in the comma
// syntax (no "none") or the space syntax ("none" allowed, alpha after "/").
struct Arguments {
    // These point into the token vector given to SplitArguments, which must stay alive and
    // unchanged while they are used.
    std::array<const Token *, 3> components{};
    const Token *alpha = nullptr; // "none" counts as an alpha of zero
    bool legacy = false;
};

bool IsNone(const Token &token)
{
    return token.type == TokenType::Ident && EqualsLowerAscii(token.text, "none");
}

// Dimensions pass here because a hue may have a unit; the readers of the other components refuse
// them.
bool IsValue(const Token &token)
{
    return token.type == TokenType::Number || token.type == TokenType::Percentage ||
           token.type == TokenType::Dimension || IsNone(token);
}

// A single comma anywhere selects the comma syntax for the whole list, so "255, 0 0" is refused
// rather than read as a mix. The result only says that the arguments are in the right places;
// whether each type suits its component is decided by RgbFunction and HslFunction.
std::optional<Arguments> SplitArguments(const std::vector<Token> &tokens)
{
    Arguments arguments;
    arguments.legacy = std::any_of(tokens.begin(), tokens.end(),
                                   [](const Token &token) { return token.type == TokenType::Comma; });
    std::size_t index = 0;
    // Moves on only when it accepts the token.
    const auto value = [&]() -> const Token * {
        if (index >= tokens.size() || !IsValue(tokens[index]) || (arguments.legacy && IsNone(tokens[index])))
            return nullptr;
        return &tokens[index++];
    };
    const TokenType separator = arguments.legacy ? TokenType::Comma : TokenType::Slash;
    for (std::size_t component = 0; component < 3; ++component) {
        if (arguments.legacy && component > 0 &&
            (index >= tokens.size() || tokens[index++].type != separator))
            return std::nullopt;
        if (!(arguments.components[component] = value()))
            return std::nullopt;
    }
    // Whatever follows the third component must be the separator and an alpha. In "255 0 0 / 50%"
    // the slash is token 3 and the alpha token 4, which leaves the index at 5, the token count.
    if (index < tokens.size()) {
        if (tokens[index++].type != separator || !(arguments.alpha = value()))
            return std::nullopt;
    }
    if (index != tokens.size())
        return std::nullopt;
    return arguments;
}

// A missing alpha means opaque, and an empty result means the token cannot be an alpha. The value
// is not clamped, as callers only ask whether it is below 1.
std::optional<double> Alpha(const Token *alpha)
{
    if (!alpha)
        return 1.0;
    if (IsNone(*alpha))
        return 0.0;
    if (alpha->type == TokenType::Number)
        return alpha->number;
    if (alpha->type == TokenType::Percentage)
        return alpha->number / 100;
    return std::nullopt;
}

CssColour RgbFunction(const Arguments &arguments)
{
    const std::optional<double> alpha = Alpha(arguments.alpha);
    if (!alpha)
        return Unreadable;
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t index = 0; index < 3; ++index) {
        const Token &token = *arguments.components[index];
        // The comma syntax takes three numbers or three percentages, not a mix.
        if (arguments.legacy && token.type != arguments.components[0]->type)
            return Unreadable;
        // Each component picks its own scale, so the space syntax may mix them: 50% gives 127.5,
        // stored as 128.
        if (token.type == TokenType::Number)
            channels[index] = Channel(token.number);
        else if (token.type == TokenType::Percentage)
            channels[index] = Channel(token.number * 255 / 100);
        else if (IsNone(token))
            channels[index] = 0;
        else
            return Unreadable;
    }
    // Tested after the channels, so a malformed colour with a low alpha is still Unreadable. An
    // alpha above 1 counts as opaque.
    if (*alpha < 1)
        return NotOpaque;
    return Opaque({channels[0], channels[1], channels[2]});
}

// Brings the units to degrees without reducing them to one turn: 100grad and 0.25turn both give
// 90. A percentage or an unknown unit gives nothing.
std::optional<double> Degrees(const Token &hue)
{
    if (hue.type == TokenType::Number)
        return hue.number;
    if (IsNone(hue))
        return 0.0;
    if (hue.type != TokenType::Dimension)
        return std::nullopt;
    if (EqualsLowerAscii(hue.text, "deg"))
        return hue.number;
    if (EqualsLowerAscii(hue.text, "grad"))
        return hue.number * 360 / 400;
    if (EqualsLowerAscii(hue.text, "rad"))
        return hue.number * 180 / 3.14159265358979323846;
    if (EqualsLowerAscii(hue.text, "turn"))
        return hue.number * 360;
    return std::nullopt;
}

// Saturation or lightness as a fraction; the space syntax also takes a plain number.
std::optional<double> Fraction(const Token &token, bool legacy)
{
    // Values outside 0 to 100 are pulled in rather than refused, so 150% counts as 1.
    if (token.type == TokenType::Percentage || (!legacy && token.type == TokenType::Number))
        return std::clamp(token.number, 0.0, 100.0) / 100;
    if (IsNone(token))
        return 0.0;
    return std::nullopt;
}

CssColour HslFunction(const Arguments &arguments)
{
    const std::optional<double> hue = Degrees(*arguments.components[0]);
    const std::optional<double> saturation = Fraction(*arguments.components[1], arguments.legacy);
    const std::optional<double> lightness = Fraction(*arguments.components[2], arguments.legacy);
    const std::optional<double> alpha = Alpha(arguments.alpha);
    // Each token's number is finite, but a conversion to degrees can still overflow, as 1e308turn
    // does.
    if (!hue || !saturation || !lightness || !alpha || !std::isfinite(*hue))
        return Unreadable;
    if (*alpha < 1)
        return NotOpaque;
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    double turned = std::fmod(*hue, 360.0);
    if (turned < 0)
        turned += 360;
    // CSS Color 4's conversion.
    const double chroma = *saturation * std::min(*lightness, 1 - *lightness);
    // Gives one channel, already rounded to eight bits. Hue 210 with full saturation and half
    // lightness has chroma 0.5 and k = 7, 3 and 11 for red, green and blue, which gives 0, 128 and
    // 255.
    const auto channel = [&](double n) {
        const double k = std::fmod(n + turned / 30, 12.0);
        return Channel(255 * (*lightness - chroma * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}))));
    };
    return Opaque({channel(0), channel(8), channel(4)});
}

bool IsColourFunction(std::string_view name)
{
    return EqualsLowerAscii(name, "rgb") || EqualsLowerAscii(name, "rgba") || EqualsLowerAscii(name, "hsl") ||
           EqualsLowerAscii(name, "hsla");
}

// The colour function whose name is at `index`; `index` then points after its ')'.
CssColour FunctionColour(const std::vector<Token> &tokens, std::size_t &index)
{
    // The caller must have checked the name with IsColourFunction, because the last line treats
    // whatever does not start with rgb as hsl.
    const std::string_view name = tokens[index++].text;
    std::vector<Token> inside;
    // A nested function ends this list at its own ')', but its name is no value, so SplitArguments
    // refuses the list.
    for (; index < tokens.size() && tokens[index].type != TokenType::CloseParen; ++index)
        inside.push_back(tokens[index]);
    // A value that ends inside the function is closed there, as CSS closes it.
    if (index < tokens.size())
        ++index;
    const std::optional<Arguments> arguments = SplitArguments(inside);
    if (!arguments)
        return Unreadable;
    return EqualsLowerAscii(name.substr(0, 3), "rgb") ? RgbFunction(*arguments) : HslFunction(*arguments);
}

// Functions of `background` that can never be its colour.
bool IsImageOrPlaceFunction(std::string_view name)
{
    static constexpr std::string_view Names[] = {"url",
                                                 "linear-gradient",
                                                 "radial-gradient",
                                                 "conic-gradient",
                                                 "repeating-linear-gradient",
                                                 "repeating-radial-gradient",
                                                 "repeating-conic-gradient",
                                                 "image",
                                                 "image-set",
                                                 "cross-fade",
                                                 "element",
                                                 "calc"};
    if (name.size() > 1 && name[0] == '-')
        return true; // vendor-prefixed gradients and the like
    return std::any_of(std::begin(Names), std::end(Names),
                       [name](std::string_view known) { return EqualsLowerAscii(name, known); });
}

void SkipFunction(const std::vector<Token> &tokens, std::size_t &index)
{
    // Colour tokens never nest here, so the first ')' ends it.
    ++index;
    while (index < tokens.size() && tokens[index].type != TokenType::CloseParen)
        ++index;
    if (index < tokens.size())
        ++index;
}

} // namespace

// Reads one colour from the front and then requires that no token is left, so "red blue" and "#fff
// 1px" are Unreadable, as is an empty text.
CssColour ParseCssColour(std::string_view value)
{
    const std::vector<Token> tokens = Tokenizer(value).tokens();
    if (tokens.empty())
        return Unreadable;
    std::size_t index = 0;
    CssColour colour = Unreadable;
    if (tokens[0].type == TokenType::Ident)
        colour = IdentColour(tokens[index++].text);
    else if (tokens[0].type == TokenType::Hash)
        colour = HashColour(tokens[index++].text);
    else if (tokens[0].type == TokenType::Function && IsColourFunction(tokens[0].text))
        colour = FunctionColour(tokens, index);
    return index == tokens.size() ? colour : Unreadable;
}

// Walks through the shorthand and keeps the one colour it finds. In "url(a.png) no-repeat #fff"
// the function is skipped, the word is passed over and the hash becomes the result. Anything that
// might hide a colour ends the search as Unreadable instead of being ignored.
CssColour ParseCssBackgroundColour(std::string_view value)
{
    const std::vector<Token> tokens = Tokenizer(value).tokens();
    // Stays empty until a colour is found, which tells "none yet" apart from a transparent one.
    std::optional<CssColour> colour;
    for (std::size_t index = 0; index < tokens.size();) {
        const Token &token = tokens[index];
        std::optional<CssColour> found;
        if (token.type == TokenType::Function) {
            if (IsColourFunction(token.text))
                found = FunctionColour(tokens, index);
            else if (IsImageOrPlaceFunction(token.text))
                SkipFunction(tokens, index);
            else
                return Unreadable; // var(), lab(), color-mix() and whatever else may be a colour
        } else if (token.type == TokenType::Hash) {
            found = HashColour(token.text);
            ++index;
        } else if (token.type == TokenType::Ident) {
            const CssColour named = IdentColour(token.text);
            // Other words are repeat, position, box and attachment keywords, or
            // currentcolor, inherit and the like, which only a browser can resolve.
            if (named.kind != CssColourKind::Unreadable)
                found = named;
            else if (EqualsLowerAscii(token.text, "currentcolor") ||
                     EqualsLowerAscii(token.text, "inherit") || EqualsLowerAscii(token.text, "initial") ||
                     EqualsLowerAscii(token.text, "unset") || EqualsLowerAscii(token.text, "revert") ||
                     EqualsLowerAscii(token.text, "revert-layer"))
                return Unreadable;
            ++index;
        } else if (token.type == TokenType::Other) {
            return Unreadable;
        } else {
            // Commas, slashes, numbers and lengths belong to layers, positions and sizes and say
            // nothing about the colour.
            ++index;
        }
        if (found) {
            if (colour || found->kind == CssColourKind::Unreadable)
                return Unreadable; // two colours, or one that is no colour, make it invalid
            colour = found;
        }
    }
    // A shorthand that names no colour sets a transparent one, hence NotOpaque.
    return colour.value_or(NotOpaque);
}
