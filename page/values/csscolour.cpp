/*
 * Reads CSS colour text and gives either an sRGB colour or the keyword it stands for. The text is
 * split into component nodes, and ReadColour picks a reader by node type and function name.
 * Readers return a Colour in its own space, with NaN for `none`, and call ReadColour again for
 * colours nested in relative colours, color-mix() and light-dark(). An empty optional means
 * invalid and makes the enclosing function invalid too. Conversion to sRGB waits for ToRgba at the
 * end, so that mixes and relative colours can still use the channels as they were given.
 */
#include "values/csscolour.h"

#include "syntax/csstokens.h"
#include "syntax/pagetext.h"
#include "values/colourspace.h"
#include "values/csskeywords.h"
#include "values/cssmath.h"
#include "values/systemcolours.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

namespace {

// NaN is equal to nothing, itself included, so a missing channel has to be tested with
// std::isnan().
constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

// A colour as CSS keeps it: in the space it was given or mixed in, with `none` channels and
// alpha as NaN, so that a mix can fill them from the other colour.
struct Colour {
    ColourSpace space = ColourSpace::Srgb;
    // On the scale ConvertColour uses for the space: 0 to 1 for sRGB, but 0 to 100 for the
    // saturation and lightness of hsl.
    Channels channels{};
    double alpha = 1;
};

using NodeSpan = std::span<const CssNode>;

bool IsIdent(const CssNode &node, std::string_view lowerWord)
{
    return node.type == CssNodeType::Ident && EqualsLowerAscii(node.text, lowerWord);
}

// What calc() gives a colour: NaN as zero, infinities as the largest numbers.
double Finite(double value)
{
    // This has to come before the clamp, which would let NaN through and turn it into a `none`
    // channel.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// An angle's unit in degrees; colours know no other dimension.
std::optional<MathQuantity> Angle(const CssNode &node)
{
    // MathTerm gets this function as its reader of dimensions, so a unit refused here is refused
    // inside calc() as well.
    if (EqualsLowerAscii(node.text, "deg"))
        return MathQuantity{node.number, MathUnit::Angle};
    // A full circle is 400 grad: 100grad gives 90 degrees.
    if (EqualsLowerAscii(node.text, "grad"))
        return MathQuantity{node.number * 360 / 400, MathUnit::Angle};
    if (EqualsLowerAscii(node.text, "rad"))
        return MathQuantity{node.number * 180 / std::numbers::pi, MathUnit::Angle};
    if (EqualsLowerAscii(node.text, "turn"))
        return MathQuantity{node.number * 360, MathUnit::Angle};
    return std::nullopt;
}

using Keywords = std::span<const MathKeyword>;

// The keywords are the names a relative colour may use in place of numbers; an empty span offers
// none.
std::optional<MathQuantity> Term(const CssNode &node, Keywords keywords)
{
    return MathTerm(node, {.keywords = keywords, .dimension = Angle});
}

// ---- channels

enum class ChannelKind {
    Plain, // a number, or a percentage of `hundredPercent`
    Hue,   // a number of degrees or an angle
    Number // a number only: the comma syntax of hsl()
};

// Limits apply after a percentage is scaled, so they are in the channel's own units. The defaults
// set no limit.
struct ChannelRule {
    ChannelKind kind = ChannelKind::Plain;
    // What 100 % stands for: at 255, a channel of 50 % reads as 127.5.
    double hundredPercent = 1;
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
};

// A channel's value in the function's own scale, NaN for `none`. `unitSeen` tells the comma
// syntax of rgb() whether it was a percentage.
std::optional<double> ChannelValue(const CssNode &node, const ChannelRule &rule, Keywords keywords,
                                   bool noneAllowed, MathUnit *unitSeen = nullptr)
{
    // `none` returns before the clamp below and so stays NaN, whereas a NaN that calc() works out
    // becomes 0.
    if (IsIdent(node, "none"))
        return noneAllowed ? std::optional<double>(Missing) : std::nullopt;
    std::optional<MathQuantity> quantity;
    // A function is a channel only if it is a math function; a nested colour is refused here.
    if (node.type == CssNodeType::Function)
        quantity = IsMathFunction(node) ? Term(node, keywords) : std::nullopt;
    else
        quantity = Term(node, keywords);
    if (!quantity || node.type == CssNodeType::Block)
        return std::nullopt;
    // Set for numbers, percentages and angles alike, before the rule has judged the unit.
    if (unitSeen)
        *unitSeen = quantity->unit;
    double value = quantity->value;
    switch (quantity->unit) {
    case MathUnit::Number:
        break;
    case MathUnit::Percentage:
        // Hues take no percentages, and the other channels below take no angles.
        if (rule.kind == ChannelKind::Hue)
            return std::nullopt;
        value = value * rule.hundredPercent / 100;
        break;
    case MathUnit::Angle:
        if (rule.kind != ChannelKind::Hue)
            return std::nullopt;
        break;
    case MathUnit::Length:
    case MathUnit::Resolution:
        return std::nullopt; // a colour reads no other dimension
    }
    // Out-of-range channels are pulled in and not refused. An infinite calc() ends at the rule's
    // limit, or at the largest double if there is none.
    return std::clamp(Finite(value), rule.lowest, rule.highest);
}

// Alpha reads 50% as 0.5, and 1.7 as 1.
constexpr ChannelRule AlphaRule{ChannelKind::Plain, 1, 0, 1};

// The function's channels and alpha once read: the channel nodes, a relative colour's
// origin and the alpha node.
struct FunctionArguments {
    // Held by value, unlike the channels and alpha, which point into the caller's nodes and must
    // not outlive them.
    std::optional<Colour> origin;
    // Three nodes in the space syntax, but five in the comma syntax, commas included; ChannelNode
    // hides the difference.
    NodeSpan channels;
    const CssNode *alpha = nullptr;
    bool legacy = false;
};

// Declared ahead because the readers are recursive: SplitFunction reads an origin colour through
// ReadColour, which may lead back to SplitFunction.
std::optional<Colour> ReadColour(const CssNode &node, const ColourContext &context);

// Splits "[from <colour>] c1 c2 c3 [/ alpha]", or the comma syntax when `legacyAllowed`.
// `leading` nodes (color()'s space) come after the origin and are left to the caller.
std::optional<FunctionArguments> SplitFunction(NodeSpan nodes, bool legacyAllowed, std::size_t leading,
                                               const ColourContext &context, NodeSpan *leadingNodes = nullptr)
{
    FunctionArguments arguments;
    // One comma among the function's own nodes decides for the comma syntax, and from then on no
    // origin and no slash is accepted.
    const bool hasComma = std::any_of(nodes.begin(), nodes.end(),
                                      [](const CssNode &node) { return node.type == CssNodeType::Comma; });
    if (hasComma) {
        if (!legacyAllowed || leading > 0)
            return std::nullopt;
        const std::vector<NodeSpan> parts = SplitAtCommas(nodes);
        if (parts.size() != 3 && parts.size() != 4)
            return std::nullopt;
        // A part of exactly one node fixes every position: channels at 0, 2 and 4, commas at 1 and
        // 3. The span below and ChannelNode rely on this.
        for (NodeSpan part : parts)
            if (part.size() != 1)
                return std::nullopt;
        arguments.legacy = true;
        arguments.channels = nodes.subspan(0, 5);
        // The pointer leads to the caller's node and not into the local list of parts, so it is
        // still good after the return.
        if (parts.size() == 4)
            arguments.alpha = &parts[3][0];
        return arguments;
    }
    std::size_t index = 0;
    // With an origin, the space and channels start at node 2, after `from` and the colour.
    if (!nodes.empty() && IsIdent(nodes[0], "from")) {
        if (nodes.size() < 2)
            return std::nullopt;
        arguments.origin = ReadColour(nodes[1], context);
        if (!arguments.origin)
            return std::nullopt;
        index = 2;
    }
    // subspan() doesn't check its range, so the length has to be known first.
    if (nodes.size() < index + leading)
        return std::nullopt;
    if (leadingNodes)
        *leadingNodes = nodes.subspan(index, leading);
    index += leading;
    std::size_t end = index;
    // Stops at the slash or at the end. In "from red srgb r g b / 50%" with one leading node, the
    // channels start at 3 and the slash is at 6.
    while (end < nodes.size() && nodes[end].type != CssNodeType::Slash)
        ++end;
    if (end - index != 3)
        return std::nullopt;
    arguments.channels = nodes.subspan(index, 3);
    if (end < nodes.size()) {
        // Exactly one node must follow the slash.
        if (nodes.size() != end + 2)
            return std::nullopt;
        arguments.alpha = &nodes[end + 1];
    }
    return arguments;
}

// The channel nodes of the comma syntax sit at 0, 2 and 4, between the commas.
const CssNode &ChannelNode(const FunctionArguments &arguments, std::size_t channel)
{
    return arguments.channels[arguments.legacy ? channel * 2 : channel];
}

// Reads the three channels and alpha by the rules; a relative colour's channel keywords are
// its origin converted to `space`, missing channels as zero.
std::optional<Colour> ReadChannels(const FunctionArguments &arguments, ColourSpace space,
                                   const std::array<ChannelRule, 3> &rules,
                                   const std::array<std::string_view, 3> &names, double keywordScale = 1)
{
    // Must live as long as `available`, which is only a view of it.
    std::array<MathKeyword, 4> keywords{};
    Keywords available;
    if (arguments.origin) {
        // The origin's missing channels become zero before the conversion, as a NaN would spread
        // to the other channels in the matrices.
        const Channels origin = ConvertColour(arguments.origin->space, space, [&] {
            Channels channels = arguments.origin->channels;
            for (double &channel : channels)
                channel = std::isnan(channel) ? 0 : channel;
            return channels;
        }());
        // Converting a grey to hsl or hwb gives a missing hue, so the result is checked for NaN as
        // well. The keyword then reads as 0.
        for (std::size_t index = 0; index < 3; ++index)
            keywords[index] = {names[index], std::isnan(origin[index]) ? 0 : origin[index] * keywordScale};
        keywords[3] = {"alpha", std::isnan(arguments.origin->alpha) ? 0 : arguments.origin->alpha};
        available = keywords;
    }
    Colour colour{space, {}, 1};
    for (std::size_t index = 0; index < 3; ++index) {
        // The comma syntax knows no `none`, which is why `legacy` decides whether it is allowed.
        const std::optional<double> value =
            ChannelValue(ChannelNode(arguments, index), rules[index], available, !arguments.legacy);
        if (!value)
            return std::nullopt;
        colour.channels[index] = *value;
    }
    if (arguments.alpha) {
        const std::optional<double> alpha =
            ChannelValue(*arguments.alpha, AlphaRule, available, !arguments.legacy);
        if (!alpha)
            return std::nullopt;
        // Without a slash a relative colour keeps its origin's alpha, with a missing one as zero;
        // other colours are opaque.
        colour.alpha = *alpha;
    } else if (arguments.origin) {
        colour.alpha = keywords[3].value;
    }
    return colour;
}

std::optional<Colour> RgbFunction(NodeSpan nodes, const ColourContext &context)
{
    const std::optional<FunctionArguments> arguments = SplitFunction(nodes, true, 0, context);
    if (!arguments)
        return std::nullopt;
    if (arguments->legacy) {
        // The comma syntax takes three numbers or three percentages, not a mix.
        std::array<MathUnit, 3> units{};
        // A first pass for the units alone. The values are dropped, and ReadChannels reads them
        // again with the real limits.
        for (std::size_t index = 0; index < 3; ++index)
            if (!ChannelValue(ChannelNode(*arguments, index), {}, {}, false, &units[index]) ||
                units[index] != units[0])
                return std::nullopt;
    }
    // For rgb(from red calc(r / 2) g b) the keyword r is 255, the channel 127.5 and the stored
    // value 0.5.
    constexpr ChannelRule Channel{ChannelKind::Plain, 255, 0, 255};
    // Its channels, and a relative colour's channel keywords, are on the 0 to 255 scale.
    std::optional<Colour> colour =
        ReadChannels(*arguments, ColourSpace::Srgb, {Channel, Channel, Channel}, {"r", "g", "b"}, 255);
    // Back to the 0 to 1 scale of Colour. A `none` channel stays NaN through the division.
    if (colour)
        for (double &channel : colour->channels)
            channel /= 255;
    return colour;
}

std::optional<Colour> HslOrHwbFunction(NodeSpan nodes, ColourSpace space, const ColourContext &context)
{
    // hwb() has no comma syntax, so commas are allowed for hsl() alone.
    const std::optional<FunctionArguments> arguments =
        SplitFunction(nodes, space == ColourSpace::Hsl, 0, context);
    if (!arguments)
        return std::nullopt;
    // Only the comma syntax keeps saturation and lightness within 100 %; it takes percentages
    // only.
    const ChannelRule part{ChannelKind::Plain, 100, 0,
                           arguments->legacy ? 100 : std::numeric_limits<double>::infinity()};
    // Starts at channel 1, as the hue may be a number or an angle. In the space syntax 50 and 50%
    // mean the same here, since 100 % is 100.
    if (arguments->legacy) {
        for (std::size_t index = 1; index < 3; ++index) {
            MathUnit unit = MathUnit::Number;
            if (!ChannelValue(ChannelNode(*arguments, index), part, {}, false, &unit) ||
                unit != MathUnit::Percentage)
                return std::nullopt;
        }
    }
    // No limits and no wrapping: the conversion to sRGB or the mix brings a hue into the circle.
    const ChannelRule hue{ChannelKind::Hue};
    if (space == ColourSpace::Hsl)
        return ReadChannels(*arguments, space, {hue, part, part}, {"h", "s", "l"});
    return ReadChannels(*arguments, space, {hue, part, part}, {"h", "w", "b"});
}

std::optional<Colour> LabLikeFunction(NodeSpan nodes, ColourSpace space, const ColourContext &context)
{
    const std::optional<FunctionArguments> arguments = SplitFunction(nodes, false, 0, context);
    if (!arguments)
        return std::nullopt;
    const bool ok = space == ColourSpace::Oklab || space == ColourSpace::Oklch;
    // oklab() and oklch() put lightness on 0 to 1, lab() and lch() on 0 to 100, and values beyond
    // are clamped.
    const ChannelRule lightness{ChannelKind::Plain, ok ? 1.0 : 100.0, 0, ok ? 1.0 : 100.0};
    // Open at both ends, with the percentage giving just the scale: 50% is 62.5 in lab() and 0.2
    // in oklab().
    const ChannelRule opponent{ChannelKind::Plain, ok ? 0.4 : 125.0};
    // A chroma has no upper limit, but a negative one becomes 0.
    const ChannelRule chroma{ChannelKind::Plain, ok ? 0.4 : 150.0, 0};
    const ChannelRule hue{ChannelKind::Hue};
    if (space == ColourSpace::Lab || space == ColourSpace::Oklab)
        return ReadChannels(*arguments, space, {lightness, opponent, opponent}, {"l", "a", "b"});
    return ReadChannels(*arguments, space, {lightness, chroma, hue}, {"l", "c", "h"});
}

struct NamedSpace {
    std::string_view name;
    ColourSpace space;
};

// Plain xyz means the D65 variety. color() accepts these names alone, while color-mix() tries them
// first and then the list below.
constexpr NamedSpace PredefinedSpaces[] = {{"srgb", ColourSpace::Srgb},
                                           {"srgb-linear", ColourSpace::SrgbLinear},
                                           {"display-p3", ColourSpace::DisplayP3},
                                           {"a98-rgb", ColourSpace::A98Rgb},
                                           {"prophoto-rgb", ColourSpace::ProphotoRgb},
                                           {"rec2020", ColourSpace::Rec2020},
                                           {"xyz", ColourSpace::XyzD65},
                                           {"xyz-d50", ColourSpace::XyzD50},
                                           {"xyz-d65", ColourSpace::XyzD65}};

// color-mix() also mixes in these.
constexpr NamedSpace OtherMixingSpaces[] = {{"lab", ColourSpace::Lab},     {"lch", ColourSpace::Lch},
                                            {"oklab", ColourSpace::Oklab}, {"oklch", ColourSpace::Oklch},
                                            {"hsl", ColourSpace::Hsl},     {"hwb", ColourSpace::Hwb}};

std::optional<ColourSpace> FindSpace(const CssNode &node, std::span<const NamedSpace> spaces)
{
    if (node.type != CssNodeType::Ident)
        return std::nullopt;
    for (const NamedSpace &named : spaces)
        if (EqualsLowerAscii(node.text, named.name))
            return named.space;
    return std::nullopt;
}

std::optional<Colour> ColorFunction(NodeSpan nodes, const ColourContext &context)
{
    // Filled by SplitFunction with exactly one node when it succeeds, so the index below is in
    // range.
    NodeSpan spaceNode;
    const std::optional<FunctionArguments> arguments = SplitFunction(nodes, false, 1, context, &spaceNode);
    if (!arguments)
        return std::nullopt;
    const std::optional<ColourSpace> space = FindSpace(spaceNode[0], PredefinedSpaces);
    if (!space)
        return std::nullopt;
    // Channels have no limits here, so a colour beyond its space's gamut keeps its values.
    const ChannelRule channel{ChannelKind::Plain, 1};
    // The XYZ spaces name a relative colour's channels x, y and z; r, g and b are not known there.
    const bool xyz = *space == ColourSpace::XyzD50 || *space == ColourSpace::XyzD65;
    return ReadChannels(*arguments, *space, {channel, channel, channel},
                        xyz ? std::array<std::string_view, 3>{"x", "y", "z"}
                            : std::array<std::string_view, 3>{"r", "g", "b"});
}

// ---- color-mix()

enum class HueMethod { Shorter, Longer, Increasing, Decreasing };

// A colour and its share in a mix, as a percentage when given.
struct MixPart {
    Colour colour;
    std::optional<double> percentage;
};

// The percentage may stand before or after the colour, and either order gives the same part.
std::optional<MixPart> ReadMixPart(NodeSpan nodes, const ColourContext &context)
{
    if (nodes.empty() || nodes.size() > 2)
        return std::nullopt;
    MixPart part;
    std::optional<Colour> colour;
    for (const CssNode &node : nodes) {
        // A bare number is let in so that the unit check below turns it down; a calc() has to come
        // out as a percentage.
        const bool percentageLike =
            node.type == CssNodeType::Percentage || node.type == CssNodeType::Number || IsMathFunction(node);
        if (percentageLike && !part.percentage) {
            const std::optional<MathQuantity> quantity = Term(node, {});
            if (!quantity || quantity->unit != MathUnit::Percentage)
                return std::nullopt;
            const double percentage = Finite(quantity->value);
            // Shares outside 0 to 100 make the whole mix invalid, where a colour channel would be
            // clamped.
            if (percentage < 0 || percentage > 100)
                return std::nullopt;
            part.percentage = percentage;
        } else if (!colour) {
            // A second percentage also ends up here when no colour has come yet, and ReadColour
            // refuses it.
            colour = ReadColour(node, context);
            if (!colour)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!colour)
        return std::nullopt;
    part.colour = *colour;
    return part;
}

std::optional<std::pair<ColourSpace, HueMethod>> ReadInterpolation(NodeSpan nodes)
{
    if (nodes.size() < 2 || !IsIdent(nodes[0], "in"))
        return std::nullopt;
    std::optional<ColourSpace> space = FindSpace(nodes[1], PredefinedSpaces);
    if (!space)
        space = FindSpace(nodes[1], OtherMixingSpaces);
    if (!space)
        return std::nullopt;
    // Just "in" and a space: the shorter arc, which has no effect in spaces without a hue.
    if (nodes.size() == 2)
        return std::pair{*space, HueMethod::Shorter};
    // A method needs both its name and the word `hue`, and a space that has a hue: "in srgb longer
    // hue" is invalid.
    if (nodes.size() != 4 || HueIndex(*space) < 0 || !IsIdent(nodes[3], "hue"))
        return std::nullopt;
    constexpr std::pair<std::string_view, HueMethod> Methods[] = {{"shorter", HueMethod::Shorter},
                                                                  {"longer", HueMethod::Longer},
                                                                  {"increasing", HueMethod::Increasing},
                                                                  {"decreasing", HueMethod::Decreasing}};
    for (const auto &[name, method] : Methods)
        if (IsIdent(nodes[2], name))
            return std::pair{*space, method};
    return std::nullopt;
}

// The colour in another space, keeping a `none` channel missing where the other space has
// the same kind of channel, as color-mix() carries it over.
Colour ConvertForMix(const Colour &colour, ColourSpace space)
{
    Channels channels = colour.channels;
    for (double &channel : channels)
        channel = std::isnan(channel) ? 0 : channel;
    // Asks for greys without a hue, so that mixing a grey with a colour takes the colour's hue and
    // doesn't swing towards an arbitrary one.
    Colour converted{space, ConvertColour(colour.space, space, channels, GreyHue::Missing), colour.alpha};
    // Gives a channel's kind as a number, so that channels of two spaces can be matched. The -1 of
    // hwb's whiteness and blackness has no counterpart, and the test for >= 0 below keeps two of
    // them from matching each other.
    const auto kindOf = [](ColourSpace of, std::size_t index) -> int {
        // 0 red, 1 green, 2 blue, 3 lightness, 4 colourfulness, 5 hue, 6 opponent a, 7 opponent b
        switch (of) {
        case ColourSpace::Lab:
        case ColourSpace::Oklab:
            return std::array{3, 6, 7}[index];
        case ColourSpace::Lch:
        case ColourSpace::Oklch:
            return std::array{3, 4, 5}[index];
        case ColourSpace::Hsl:
            return std::array{5, 4, 3}[index];
        case ColourSpace::Hwb:
            return std::array{5, -1, -1}[index];
        default:
            // The RGB and XYZ spaces share kinds by position, so x pairs with red.
            return static_cast<int>(index);
        }
    };
    // Works from the colour as given, since its missing channels were zeroed for the conversion. A
    // missing lightness in hsl, channel 2, marks channel 0 in lab.
    for (std::size_t from = 0; from < 3; ++from) {
        if (!std::isnan(colour.channels[from]))
            continue;
        for (std::size_t to = 0; to < 3; ++to)
            if (kindOf(colour.space, from) >= 0 && kindOf(colour.space, from) == kindOf(space, to))
                converted.channels[to] = Missing;
    }
    return converted;
}

double NormalisedHue(double hue)
{
    const double turned = std::fmod(hue, 360.0);
    // fmod() keeps the sign of its argument: -30 stays -30 and becomes 330 here. NaN passes
    // through.
    return turned < 0 ? turned + 360 : turned;
}

std::optional<Colour> MixFunction(NodeSpan nodes, const ColourContext &context)
{
    std::vector<NodeSpan> parts = SplitAtCommas(nodes);
    // What a mix without an "in" part uses.
    std::pair<ColourSpace, HueMethod> interpolation{ColourSpace::Oklab, HueMethod::Shorter};
    if (!parts.empty() && !parts[0].empty() && IsIdent(parts[0][0], "in")) {
        const auto read = ReadInterpolation(parts[0]);
        if (!read)
            return std::nullopt;
        interpolation = *read;
        // Dropped once read, so that exactly the two colours remain whichever form was used.
        parts.erase(parts.begin());
    }
    if (parts.size() != 2)
        return std::nullopt;
    std::optional<MixPart> first = ReadMixPart(parts[0], context);
    std::optional<MixPart> second = ReadMixPart(parts[1], context);
    if (!first || !second)
        return std::nullopt;
    // One share given leaves the rest to the other: with 30 on the second the first gets 70. With
    // none given both get 50.
    double firstShare = first->percentage.value_or(second->percentage ? 100 - *second->percentage : 50);
    double secondShare = second->percentage.value_or(100 - firstShare);
    const double total = firstShare + secondShare;
    // Shares under 100 % in all leave the rest transparent; none at all, all of it.
    const double alphaScale = std::min(total / 100, 1.0);
    // Shares are scaled to add up to 1: 20 and 30 become 0.4 and 0.6, with half the alpha. Two
    // zeros would divide by zero and so count as halves, with an alpha of 0.
    firstShare = total > 0 ? firstShare / total : 0.5;
    secondShare = 1 - firstShare;

    const auto [space, method] = interpolation;
    Colour a = ConvertForMix(first->colour, space);
    Colour b = ConvertForMix(second->colour, space);
    const int hueIndex = HueIndex(space);
    // A channel missing on one side takes the other side's value, so mixing leaves it alone.
    // Missing on both sides it stays NaN, and so does the result.
    for (std::size_t index = 0; index < 3; ++index) {
        if (std::isnan(a.channels[index]))
            a.channels[index] = b.channels[index];
        else if (std::isnan(b.channels[index]))
            b.channels[index] = a.channels[index];
    }
    if (std::isnan(a.alpha))
        a.alpha = b.alpha;
    else if (std::isnan(b.alpha))
        b.alpha = a.alpha;
    // Alpha can still be NaN here if both were missing. It then weighs as 1, and the result's
    // alpha is marked missing at the end.
    const double alphaA = std::isnan(a.alpha) ? 1 : a.alpha;
    const double alphaB = std::isnan(b.alpha) ? 1 : b.alpha;
    Colour mixed{space, {}, alphaA * firstShare + alphaB * secondShare};
    for (std::size_t index = 0; index < 3; ++index) {
        double from = a.channels[index];
        double to = b.channels[index];
        // The hue is mixed as an angle and not weighted by alpha.
        if (static_cast<int>(index) == hueIndex) {
            from = NormalisedHue(from);
            to = NormalisedHue(to);
            const double step = to - from;
            switch (method) {
            case HueMethod::Shorter:
                // From 350 to 10 the step is -340, so 10 becomes 370 and the middle is 360, that
                // is 0.
                if (step > 180)
                    from += 360;
                else if (step < -180)
                    to += 360;
                break;
            case HueMethod::Longer:
                // Goes the long way round: from 10 to 50 the 10 becomes 370 and the middle is 210.
                // Equal hues get a full turn.
                if (step > 0 && step < 180)
                    from += 360;
                else if (step > -180 && step <= 0)
                    to += 360;
                break;
            case HueMethod::Increasing:
                // Keeps the angle rising: from 350 to 10 the end becomes 370.
                if (to < from)
                    to += 360;
                break;
            case HueMethod::Decreasing:
                // Keeps the angle falling: from 10 to 350 the start becomes 370.
                if (from < to)
                    from += 360;
                break;
            }
            // The added turns may leave the result at 360 or above, so it is brought back into the
            // circle.
            mixed.channels[index] = NormalisedHue(from * firstShare + to * secondShare);
            continue;
        }
        // Mixed premultiplied, so that a transparent colour lends no hue to the other.
        const double premultiplied = from * alphaA * firstShare + to * alphaB * secondShare;
        // Red mixed half and half with transparent gives 0.5 / 0.5 = 1 in sRGB: full red at half
        // alpha. With an alpha of 0 there is nothing to divide by.
        mixed.channels[index] = mixed.alpha == 0 ? premultiplied : premultiplied / mixed.alpha;
    }
    // The scaling has to wait until the channels are done, as they are divided by the alpha before
    // it.
    if (std::isnan(a.alpha) && std::isnan(b.alpha))
        mixed.alpha = Missing;
    else
        mixed.alpha *= alphaScale;
    return mixed;
}

std::optional<Colour> LightDarkFunction(NodeSpan nodes, const ColourContext &context)
{
    const std::vector<NodeSpan> parts = SplitAtCommas(nodes);
    if (parts.size() != 2 || parts[0].size() != 1 || parts[1].size() != 1)
        return std::nullopt;
    // Both colours are read whichever is wanted, because an unreadable one makes the function
    // invalid even when the other would be used.
    const std::optional<Colour> light = ReadColour(parts[0][0], context);
    const std::optional<Colour> dark = ReadColour(parts[1][0], context);
    if (!light || !dark)
        return std::nullopt;
    return context.dark ? dark : light;
}

// ---- single colours

std::optional<Colour> HashColour(std::string_view digits)
{
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Alpha starts at 255, so three and six digits give an opaque colour.
    std::array<double, 4> components{0, 0, 0, 255};
    const std::size_t width = digits.size() <= 4 ? 1 : 2;
    for (std::size_t index = 0; index * width < digits.size(); ++index) {
        int value = 0;
        for (std::size_t digit = 0; digit < width; ++digit) {
            const int hex = HexDigitValue(static_cast<unsigned char>(digits[index * width + digit]));
            if (hex < 0)
                return std::nullopt;
            value = value * 16 + hex;
        }
        // Times 17 is the same as writing the digit twice: a is 10, and 170 is aa.
        components[index] = width == 1 ? value * 17 : value;
    }
    return Colour{ColourSpace::Srgb,
                  {components[0] / 255, components[1] / 255, components[2] / 255},
                  components[3] / 255};
}

Colour FromRgba(const Rgba &colour)
{
    return {ColourSpace::Srgb, {colour.red, colour.green, colour.blue}, colour.alpha};
}

std::optional<Colour> IdentColour(std::string_view identifier, const ColourContext &context)
{
    if (EqualsLowerAscii(identifier, "transparent"))
        return Colour{ColourSpace::Srgb, {0, 0, 0}, 0};
    // Reached for a currentcolor nested in another colour, which needs real channels. Standing
    // alone, it is caught by the two parsers before this.
    if (EqualsLowerAscii(identifier, "currentcolor"))
        return FromRgba(context.currentColour);
    if (const std::optional<Rgb> named = FindCssKeyword(identifier))
        return Colour{ColourSpace::Srgb, {named->red / 255.0, named->green / 255.0, named->blue / 255.0}, 1};
    // Looked up last, so the names above win over a system colour. Its value depends on the
    // scheme.
    if (const std::optional<Rgba> system = FindSystemColour(identifier, context.dark))
        return FromRgba(*system);
    return std::nullopt;
}

std::optional<Colour> FunctionColour(const CssNode &function, const ColourContext &context)
{
    const std::string_view name = function.text;
    const NodeSpan nodes = function.children;
    // The names with an a are plain synonyms, and alpha is optional in both.
    if (EqualsLowerAscii(name, "rgb") || EqualsLowerAscii(name, "rgba"))
        return RgbFunction(nodes, context);
    if (EqualsLowerAscii(name, "hsl") || EqualsLowerAscii(name, "hsla"))
        return HslOrHwbFunction(nodes, ColourSpace::Hsl, context);
    if (EqualsLowerAscii(name, "hwb"))
        return HslOrHwbFunction(nodes, ColourSpace::Hwb, context);
    if (EqualsLowerAscii(name, "lab"))
        return LabLikeFunction(nodes, ColourSpace::Lab, context);
    if (EqualsLowerAscii(name, "lch"))
        return LabLikeFunction(nodes, ColourSpace::Lch, context);
    if (EqualsLowerAscii(name, "oklab"))
        return LabLikeFunction(nodes, ColourSpace::Oklab, context);
    if (EqualsLowerAscii(name, "oklch"))
        return LabLikeFunction(nodes, ColourSpace::Oklch, context);
    if (EqualsLowerAscii(name, "color"))
        return ColorFunction(nodes, context);
    if (EqualsLowerAscii(name, "color-mix"))
        return MixFunction(nodes, context);
    if (EqualsLowerAscii(name, "light-dark"))
        return LightDarkFunction(nodes, context);
    // An unknown function is no colour, which makes the surrounding value invalid.
    return std::nullopt;
}

std::optional<Colour> ReadColour(const CssNode &node, const ColourContext &context)
{
    switch (node.type) {
    case CssNodeType::Ident:
        return IdentColour(node.text, context);
    case CssNodeType::Hash:
        return HashColour(node.text);
    case CssNodeType::Function:
        return FunctionColour(node, context);
    // Numbers, percentages, commas and the like are never a colour by themselves.
    default:
        return std::nullopt;
    }
}

Rgba ToRgba(const Colour &colour)
{
    // A channel still missing after any mixing paints as zero, and has to be zeroed before the
    // conversion so that it doesn't spoil the others.
    Channels channels = colour.channels;
    for (double &channel : channels)
        channel = std::isnan(channel) ? 0 : channel;
    const Channels srgb = ConvertColour(colour.space, ColourSpace::Srgb, channels);
    // The channels may lie outside 0 to 1, as nothing has clipped them to sRGB.
    return {srgb[0], srgb[1], srgb[2], std::isnan(colour.alpha) ? 0 : colour.alpha};
}

std::optional<CssColourKind> WideKeyword(const CssNode &node)
{
    // Only identifiers are looked up, so a function or hash gives no keyword.
    const std::optional<CssWideKeyword> keyword =
        node.type == CssNodeType::Ident ? CssWideKeywordNamed(node.text) : std::nullopt;
    if (!keyword)
        return std::nullopt;
    switch (*keyword) {
    case CssWideKeyword::Inherit:
        return CssColourKind::Inherit;
    case CssWideKeyword::Initial:
        return CssColourKind::Initial;
    case CssWideKeyword::Unset:
        return CssColourKind::Unset;
    case CssWideKeyword::Revert:
        return CssColourKind::Revert;
    case CssWideKeyword::RevertLayer:
        return CssColourKind::RevertLayer;
    }
    return std::nullopt;
}

CssColour Found(const Colour &colour)
{
    return {CssColourKind::Colour, ToRgba(colour)};
}

// Functions of `background` that are images, never its colour.
bool IsImageFunction(const CssNode &node)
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
                                                 "paint"};
    // Any name with a leading hyphen counts as an image, so an unknown prefixed function is
    // skipped and doesn't make the background invalid.
    if (node.text.size() > 1 && node.text[0] == '-')
        return true; // vendor-prefixed gradients and the like
    return std::any_of(std::begin(Names), std::end(Names),
                       [&node](std::string_view known) { return EqualsLowerAscii(node.text, known); });
}

} // namespace

CssColour ParseCssColour(std::string_view value, const ColourContext &context)
{
    const std::vector<CssNode> nodes = ReadComponentValues(value);
    // A colour is exactly one component, so empty text and anything left over are both refused.
    if (nodes.size() != 1)
        return {};
    if (const std::optional<CssColourKind> keyword = WideKeyword(nodes[0]))
        return {*keyword, {}};
    // Has to come before ReadColour, which would turn the keyword into an ordinary colour and hide
    // from the caller that it was currentcolor.
    if (IsIdent(nodes[0], "currentcolor"))
        return {CssColourKind::CurrentColour, context.currentColour};
    if (const std::optional<Colour> colour = ReadColour(nodes[0], context))
        return Found(*colour);
    return {};
}

CssColour ParseCssBackgroundColour(std::string_view value, const ColourContext &context)
{
    const std::vector<CssNode> nodes = ReadComponentValues(value);
    // A wide keyword counts only as the whole value; among other parts the loop below refuses it.
    if (nodes.size() == 1)
        if (const std::optional<CssColourKind> keyword = WideKeyword(nodes[0]))
            return {*keyword, {}};
    std::optional<CssColour> found;
    bool layerAfterColour = false;
    for (const CssNode &node : nodes) {
        if (node.type == CssNodeType::Comma) {
            // Only the last layer may have a colour.
            layerAfterColour = found.has_value();
            continue;
        }
        // Numbers, lengths and slashes match none of the tests in this loop and are passed over,
        // as parts of a position or size.
        if (node.type == CssNodeType::Other || WideKeyword(node))
            return {};
        std::optional<CssColour> colour;
        if (node.type == CssNodeType::Function) {
            if (IsImageFunction(node) || IsMathFunction(node))
                continue; // an image, or a position or size
            // A function that is neither image nor maths has to be a readable colour, or the whole
            // shorthand is invalid.
            const std::optional<Colour> read = FunctionColour(node, context);
            if (!read)
                return {};
            colour = Found(*read);
        } else if (node.type == CssNodeType::Hash) {
            const std::optional<Colour> read = HashColour(node.text);
            if (!read)
                return {};
            colour = Found(*read);
        } else if (IsIdent(node, "currentcolor")) {
            // Kept as a keyword here too, with the context's colour beside it.
            colour = CssColour{CssColourKind::CurrentColour, context.currentColour};
        } else if (node.type == CssNodeType::Ident) {
            // Other words are repeat, position, box and attachment keywords.
            if (const std::optional<Colour> read = IdentColour(node.text, context))
                colour = Found(*read);
        }
        if (colour) {
            // Counts across layers as well, since `found` is never reset.
            if (found)
                return {}; // two colours make it invalid
            found = colour;
        }
    }
    if (layerAfterColour)
        return {};
    // Without a colour the background is transparent, and that holds for an empty value too.
    return found.value_or(CssColour{CssColourKind::Colour, {0, 0, 0, 0}});
}

std::optional<CssBackgroundImage> ParseCssBackgroundImage(std::string_view value,
                                                          const ColourContext &context)
{
    const std::vector<CssNode> nodes = ReadComponentValues(value);
    // Finds the first image in the list; later ones are not looked at.
    const auto image = std::find_if(nodes.begin(), nodes.end(), [](const CssNode &node) {
        return node.type == CssNodeType::Function && IsImageFunction(node);
    });
    if (image == nodes.end())
        return std::nullopt;
    const std::string name = LowerAscii(image->text);
    // Searching for the word also catches prefixed gradients. Other images give no colours to
    // average.
    if (name.find("gradient") == std::string::npos)
        return CssBackgroundImage{false, {}};
    // Each part between commas holds at most one colour: a stop, or a direction or shape.
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    std::size_t stops = 0;
    // Goes through the gradient's parts, adding up the colours weighted by alpha. Where a stop
    // sits plays no part in the average.
    for (NodeSpan part : SplitAtCommas(image->children))
        for (const CssNode &node : part)
            if (const std::optional<Colour> colour = ReadColour(node, context)) {
                // As painted: clipped to sRGB, in 8 bits a channel.
                Rgba stop = ToRgba(*colour);
                // Alpha is left as it is, neither clipped nor rounded.
                for (double *channel : {&stop.red, &stop.green, &stop.blue})
                    *channel = std::round(std::clamp(*channel, 0.0, 1.0) * 255) / 255;
                // Weighting by alpha keeps a transparent stop from darkening the average with its
                // black.
                red += stop.red * stop.alpha;
                green += stop.green * stop.alpha;
                blue += stop.blue * stop.alpha;
                alpha += stop.alpha;
                ++stops;
                // Leaves this part alone and goes on with the next one.
                break;
            }
    if (stops == 0)
        return CssBackgroundImage{false, {}};
    // Stops that are all transparent would divide by zero below.
    if (alpha <= 0)
        return CssBackgroundImage{true, {0, 0, 0, 0}};
    // The colour is divided by the summed alpha and the alpha by the number of stops: opaque red
    // and transparent give full red with an alpha of 0.5.
    return CssBackgroundImage{true,
                              {red / alpha, green / alpha, blue / alpha, alpha / static_cast<double>(stops)}};
}
