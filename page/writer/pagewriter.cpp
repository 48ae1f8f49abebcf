#include "writer/pagewriter.h"

#include "asciitext.h"
#include "document/htmltree.h"
#include "document/pagemarkup.h"
#include "syntax/csstokenizer.h"
#include "syntax/pagetext.h"
#include "syntax/utf8.h"
#include "values/csscolour.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The program's own rules: a <style> element of a page, a marked block at a sheet's end.
constexpr std::string_view OwnStyleId = "colourforge";
constexpr std::string_view SheetBlockStart = "/* Colours written by Colour Forge */";
constexpr std::string_view SheetBlockEnd = "/* End of the colours written by Colour Forge */";
// The rules for a desktop that prefers dark follow the light ones, in a block of their own.
constexpr std::string_view DarkBlockStart = "@media (prefers-color-scheme: dark) {";

constexpr std::size_t AttributeCount = 5;

struct Replacement {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
};

std::string LineEnding(std::string_view text)
{
    const std::size_t newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

bool HasUpperLetter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool HasLowerLetter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string Hex(Rgb colour, bool upper, bool shortForm)
{
    char text[8];
    const char *format = upper ? "%02X%02X%02X" : "%02x%02x%02x";
    std::snprintf(text, sizeof text, format, colour.red, colour.green, colour.blue);
    if (shortForm)
        return {'#', text[0], text[2], text[4]};
    return std::string("#") + text;
}

bool Shortens(Rgb colour)
{
    const auto doubled = [](std::uint8_t channel) { return channel % 17 == 0; };
    return doubled(colour.red) && doubled(colour.green) && doubled(colour.blue);
}

std::optional<std::string_view> NameOf(Rgb colour)
{
    for (const CssKeyword &keyword : CssKeywords)
        if (keyword.colour == colour)
            return keyword.name;
    return std::nullopt;
}

// The colour written as the value it replaces was: short or long hex in its case, rgb() with
// or without commas, a name for a name where the colour has one, else hex.
std::string WrittenLike(std::string_view old, Rgb colour, bool legacy)
{
    const std::string_view written = Trimmed(old);
    const std::string_view digits = written.starts_with('#') ? written.substr(1) : written;
    const bool hex = !digits.empty() && std::all_of(digits.begin(), digits.end(), IsHexDigit) &&
                     (written.starts_with('#') || legacy);
    const bool upper = HasUpperLetter(written) || (!HasLowerLetter(written) && legacy);
    if (hex)
        return Hex(colour, upper, (digits.size() == 3 || digits.size() == 4) && Shortens(colour));
    const std::size_t bracket = written.find('(');
    if (bracket != std::string_view::npos && (EqualsLowerAscii(written.substr(0, bracket), "rgb") ||
                                              EqualsLowerAscii(written.substr(0, bracket), "rgba"))) {
        const std::string separator = written.find(',') != std::string_view::npos ? ", " : " ";
        return std::string(written.substr(0, bracket)) + "(" + std::to_string(colour.red) + separator +
               std::to_string(colour.green) + separator + std::to_string(colour.blue) + ")";
    }
    if (FindCssKeyword(written)) {
        if (const std::optional<std::string_view> name = NameOf(colour)) {
            std::string named(*name);
            if (HasUpperLetter(written) && !HasLowerLetter(written))
                std::transform(named.begin(), named.end(), named.begin(),
                               [](char c) { return c - 'a' + 'A'; });
            return named;
        }
    }
    return Hex(colour, upper && legacy, false);
}

// One of the program's rules for an attribute.
struct OwnRule {
    std::size_t attribute = 0;
    std::string selector;
    Specificity weight;
    std::string property;
    Rgb colour;
    bool important = false;
    std::string layer;                   // an important rule goes into the layer of the one it outweighs
    std::optional<std::size_t> sheetEnd; // where the sheet of the rule it outweighs ends
};

std::string RuleText(const OwnRule &rule)
{
    const std::string text = rule.selector + " { " + rule.property + ": " + Hex(rule.colour, false, false) +
                             (rule.important ? " !important" : "") + " }";
    return rule.layer.empty() ? text : "@layer " + rule.layer + " { " + text + " }";
}

// Raises a selector's weight to at least `wanted` with parts that every element matches.
std::string Weighted(std::string selector, Specificity own, Specificity wanted)
{
    for (int id = own.ids; id < wanted.ids; ++id)
        selector += ":not(#_)";
    for (int kind = own.classes; kind < wanted.classes; ++kind)
        selector += ":not(._)";
    for (int type = own.types; type < wanted.types; ++type)
        selector += ":not(_)";
    return selector;
}

// Where the program's rules stand in a text: the element's or block's content, and the
// whole of it with the line break before it.
struct OwnBlock {
    std::size_t contentBegin = 0;
    std::size_t contentEnd = 0;
    std::size_t wholeBegin = 0;
    std::size_t wholeEnd = 0;
};

std::size_t WithLineBreakBefore(std::string_view text, std::size_t position)
{
    if (position > 0 && text[position - 1] == '\n')
        --position;
    if (position > 0 && text[position - 1] == '\r')
        --position;
    return position;
}

std::optional<OwnBlock> FindOwnElement(const HtmlTree &tree)
{
    for (std::uint32_t index = 1; index < tree.size(); ++index) {
        const HtmlNode &node = tree.node(index);
        if (node.ns != HtmlNamespace::Html || tree.name(index) != "style" || node.endTag.begin == 0)
            continue;
        for (std::uint32_t attribute = node.firstAttribute; attribute != NoHtmlNode;
             attribute = tree.attribute(attribute).next)
            if (tree.text(tree.attribute(attribute).name) == "id" &&
                tree.text(tree.attribute(attribute).value) == OwnStyleId)
                return OwnBlock{node.startTag.end, node.endTag.begin, node.startTag.begin, node.endTag.end};
    }
    return std::nullopt;
}

std::optional<OwnBlock> FindOwnSheetBlock(std::string_view text)
{
    const std::size_t start = text.rfind(SheetBlockStart);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = text.find(SheetBlockEnd, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::size_t wholeEnd = end + SheetBlockEnd.size();
    if (text.substr(wholeEnd).starts_with("\r\n"))
        wholeEnd += 2;
    else if (text.substr(wholeEnd).starts_with('\n'))
        ++wholeEnd;
    return OwnBlock{start + SheetBlockStart.size(), end, start, wholeEnd};
}

// The rules of one part of the program's rules, a line each, as RuleText writes them.
std::vector<std::string> RuleLines(std::string_view part)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < part.size();) {
        const std::size_t end = std::min(part.find('\n', at), part.size());
        const std::string_view line = Trimmed(part.substr(at, end - at));
        if (!line.empty() && line != "}" && !line.starts_with(DarkBlockStart))
            lines.emplace_back(line);
        at = end + 1;
    }
    return lines;
}

// The program's rules as two parts: the light scheme's, then the dark block.
struct OwnRules {
    std::string light;
    std::string dark;
};

OwnRules SplitOwnRules(std::string_view content)
{
    const std::size_t dark = content.find(DarkBlockStart);
    if (dark == std::string_view::npos)
        return {std::string(content), {}};
    return {std::string(content.substr(0, dark)), std::string(content.substr(dark))};
}

std::string JoinOwnRules(const OwnRules &rules, const std::string &eol)
{
    std::string content = rules.light;
    if (!content.empty() && !content.ends_with('\n'))
        content += eol;
    content += rules.dark;
    if (!content.empty() && !content.ends_with('\n'))
        content += eol;
    return content;
}

bool IsPageStyle(const HtmlTree &tree, std::uint32_t index)
{
    const HtmlNode &node = tree.node(index);
    const std::string_view name = tree.name(index);
    if (name == "style")
        return node.ns == HtmlNamespace::Html || node.ns == HtmlNamespace::Svg;
    if (name != "link" || node.ns != HtmlNamespace::Html)
        return false;
    for (std::uint32_t attribute = node.firstAttribute; attribute != NoHtmlNode;
         attribute = tree.attribute(attribute).next)
        if (tree.text(tree.attribute(attribute).name) == "rel")
            return LowerAscii(tree.text(tree.attribute(attribute).value)).find("stylesheet") !=
                   std::string::npos;
    return false;
}

// Where a new <style> element goes: after every other style of the page, else at the end of
// the head, else before the body's first tag; never before the doctype.
struct ElementPlace {
    std::size_t position = 0;
    bool lineBreakBefore = true;
};

ElementPlace NewElementPlace(const HtmlTree &tree, std::string_view text)
{
    std::optional<std::size_t> afterStyles;
    std::vector<std::uint32_t> below{HtmlTree::Document};
    while (!below.empty()) {
        const std::uint32_t index = below.back();
        below.pop_back();
        const HtmlNode &node = tree.node(index);
        if (index != HtmlTree::Document && node.startTag.end > node.startTag.begin &&
            IsPageStyle(tree, index)) {
            const std::size_t end = node.endTag.end > node.endTag.begin ? node.endTag.end : node.startTag.end;
            afterStyles = std::max(afterStyles.value_or(0), end);
        }
        for (std::uint32_t child = node.firstChild; child != NoHtmlNode; child = tree.node(child).nextSibling)
            below.push_back(child);
    }
    if (afterStyles)
        return {*afterStyles, true};
    const std::uint32_t html = ChildElement(tree, HtmlTree::Document, "html");
    const std::uint32_t head = html == NoHtmlNode ? NoHtmlNode : ChildElement(tree, html, "head");
    if (head != NoHtmlNode) {
        const HtmlNode &node = tree.node(head);
        if (node.endTag.end > node.endTag.begin)
            return {node.endTag.begin, false};
        if (node.startTag.end > node.startTag.begin)
            return {node.startTag.end, true};
    }
    const std::uint32_t body = html == NoHtmlNode ? NoHtmlNode : ChildElement(tree, html, "body");
    if (body != NoHtmlNode) {
        const HtmlNode &node = tree.node(body);
        if (node.startTag.end > node.startTag.begin)
            return {node.startTag.begin, false};
        for (std::uint32_t child = node.firstChild; child != NoHtmlNode; child = tree.node(child).nextSibling)
            if (tree.node(child).startTag.end > tree.node(child).startTag.begin)
                return {tree.node(child).startTag.begin, false};
    }
    return {text.size(), true};
}

// BODY's start tag as written, when the page gives its colours as BODY's attributes.
struct LegacyBody {
    bool present = false;
    std::size_t insertAt = 0; // before the tag's closing '>' or "/>"
    bool upperNames = true;
    bool upperValues = true;
};

LegacyBody LegacyBodyTag(const HtmlTree &tree, std::string_view text)
{
    const std::uint32_t html = ChildElement(tree, HtmlTree::Document, "html");
    const std::uint32_t body = html == NoHtmlNode ? NoHtmlNode : ChildElement(tree, html, "body");
    if (body == NoHtmlNode)
        return {};
    const HtmlNode &node = tree.node(body);
    if (node.startTag.end <= node.startTag.begin || text[node.startTag.end - 1] != '>')
        return {};
    for (std::uint32_t attribute = node.firstAttribute; attribute != NoHtmlNode;
         attribute = tree.attribute(attribute).next) {
        const HtmlAttribute &written = tree.attribute(attribute);
        if (!IsOneOf(tree.text(written.name), std::array{"bgcolor", "text", "link", "alink", "vlink"}) ||
            written.nameSource.end > node.startTag.end)
            continue;
        const std::string_view name =
            text.substr(written.nameSource.begin, written.nameSource.end - written.nameSource.begin);
        const std::string_view value =
            text.substr(written.valueSource.begin, written.valueSource.end - written.valueSource.begin);
        std::size_t insertAt = node.startTag.end - 1;
        if (insertAt > node.startTag.begin && text[insertAt - 1] == '/')
            --insertAt;
        return LegacyBody{true, insertAt, !HasLowerLetter(name), !HasLowerLetter(value)};
    }
    return {};
}

constexpr std::array<std::string_view, AttributeCount> LegacyNames = {"BGCOLOR", "TEXT", "LINK", "ALINK",
                                                                      "VLINK"};

// What an attribute's own rule applies to when no rule of the page gives the selector: the
// element, and for links the state that is measured.
std::string DefaultSelector(std::size_t attribute, bool onRoot)
{
    switch (attribute) {
    case 0:
    case 1:
        return onRoot ? "html" : "body";
    case 2:
        return ":where(a:link)";
    case 3:
        return ":where(a:link:active)";
    default:
        return ":where(a:visited)";
    }
}

constexpr std::array<std::string_view, AttributeCount> LinkStates = {"", "", ":where(:link)",
                                                                     ":where(:active)", ":where(:visited)"};

// A CSS value's bytes without the comments and white space around it, which stay.
std::pair<std::size_t, std::size_t> WithoutComments(std::string_view text, std::size_t begin, std::size_t end)
{
    CssTokenizer tokens(text.substr(begin, end - begin));
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (CssToken token = tokens.Next(); token.type != CssTokenType::End; token = tokens.Next())
        if (token.type != CssTokenType::Whitespace) {
            first = first.value_or(token.begin);
            last = token.end;
        }
    return first ? std::pair(begin + *first, begin + last) : std::pair(begin, begin);
}

// The name of the custom property whose value starts at `value`: "--fg" in "--fg: red".
std::string_view CustomPropertyName(std::string_view text, std::size_t value)
{
    std::size_t end = value;
    while (end > 0 && (IsAsciiWhitespace(text[end - 1]) || text[end - 1] == ':'))
        --end;
    std::size_t begin = end;
    while (begin > 0 && IsCssNameChar(text[begin - 1]))
        --begin;
    const std::string_view name = text.substr(begin, end - begin);
    return name.starts_with("--") ? name : std::string_view();
}

// Whether a custom property is set once and taken once in the text, so that its value
// colours only what the one var() gives it to.
bool UsedOnce(std::string_view text, std::string_view name)
{
    if (name.empty())
        return false;
    int count = 0;
    for (std::size_t at = text.find(name); at != std::string_view::npos;
         at = text.find(name, at + name.size()))
        if (at + name.size() == text.size() || !IsCssNameChar(text[at + name.size()]))
            ++count;
    return count == 2;
}

struct Plan {
    std::vector<Replacement> replacements;
    std::vector<OwnRule> rules; // in attribute order
    std::size_t values = 0;
};

// Whether an attribute read shows the colour it is to have: its own, or where the page sets
// none, the browser's.
bool Shows(const FoundColour &found, const std::optional<Rgb> &target, std::size_t attribute, bool dark)
{
    if (!target || found.colour == target)
        return true;
    return !found.colour && !found.problem && !dark && *target == BrowserLightColours[attribute];
}

// How to give each attribute its colour: where the page decides it and that decides nothing
// else, there; otherwise a rule that outweighs the deciding one, or a BODY attribute.
Plan MakePlan(std::string_view text, const PageColours &base, const ColoursToWrite &targets,
              const HtmlTree *tree, bool ownsCustomProperties, bool dark,
              const std::array<bool, AttributeCount> &forced,
              const std::array<bool, AttributeCount> &strongFor)
{
    Plan plan;
    std::array<bool, AttributeCount> done{};
    const LegacyBody legacyBody = tree && !dark ? LegacyBodyTag(*tree, text) : LegacyBody{};
    for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute) {
        const FoundColour &found = base.attributes[attribute];
        const std::optional<Rgb> &target = targets[attribute];
        if (done[attribute] || !target || (Shows(found, target, attribute, dark) && !forced[attribute]))
            continue;
        const bool gradient = found.remark && found.remark->kind == ProblemKind::BackgroundGradient;
        const bool strong = strongFor[attribute];
        // In place: a value of this file that every attribute it decides is to take.
        if (!strong && !dark && !gradient && !found.places.empty() && found.places.front().file.empty()) {
            const ValuePlace &deciding = found.places.front();
            const ValuePlace &last = found.places.back();
            const bool legacy = deciding.kind == ValueKind::LegacyAttribute;
            const bool loneColour =
                legacy ||
                ParseCssColour(text.substr(deciding.begin, deciding.end - deciding.begin)).kind ==
                    CssColourKind::Colour ||
                found.places.size() > 1;
            const bool pagePart =
                legacy || (found.rule && (found.rule->styleAttribute || found.rule->onlyPageParts) &&
                           !found.rule->property.empty() && !found.rule->property.starts_with("--"));
            const ValuePlace &written = last.kind == ValueKind::CustomProperty && last.file.empty() &&
                                                ownsCustomProperties &&
                                                UsedOnce(text, CustomPropertyName(text, last.begin))
                                            ? last
                                            : deciding;
            std::array<bool, AttributeCount> sharing{};
            bool agree = true;
            for (std::size_t other = 0; other < AttributeCount; ++other) {
                const std::vector<ValuePlace> &places = base.attributes[other].places;
                if (std::find(places.begin(), places.end(), written) == places.end())
                    continue;
                sharing[other] = true;
                const std::optional<Rgb> wanted =
                    targets[other] ? targets[other] : base.attributes[other].colour;
                agree = agree && wanted == target;
            }
            if (loneColour && pagePart && agree) {
                const auto [begin, end] = legacy ? std::pair(written.begin, written.end)
                                                 : WithoutComments(text, written.begin, written.end);
                const std::string_view old = text.substr(begin, end - begin);
                plan.replacements.push_back({begin, end, WrittenLike(old, *target, legacy)});
                ++plan.values;
                for (std::size_t other = 0; other < AttributeCount; ++other)
                    done[other] = done[other] || sharing[other];
                continue;
            }
        }
        done[attribute] = true;
        // A BODY attribute where the page writes its colours so and no CSS sets this one.
        if (!strong && legacyBody.present && found.places.empty() && !found.rule) {
            const LegacyBody &body = legacyBody;
            std::string name(LegacyNames[attribute]);
            if (!body.upperNames)
                name = LowerAscii(name);
            plan.replacements.push_back({body.insertAt, body.insertAt,
                                         " " + name + "=\"" + Hex(*target, body.upperValues, false) + "\""});
            ++plan.values;
            continue;
        }
        const std::optional<DecidingRule> &rule = found.rule;
        // A gradient is the body's or shows through it: the body's own background covers it.
        const bool onRoot = rule && rule->onRoot && !gradient;
        OwnRule own;
        own.colour = *target;
        own.property = attribute == 0 ? (gradient ? "background" : "background-color") : "color";
        own.important = strong || (rule && rule->important);
        own.attribute = attribute;
        own.sheetEnd = rule ? rule->sheetEnd : std::nullopt;
        if (rule && !rule->styleAttribute && rule->standsAlone && !strong && !gradient) {
            own.selector = rule->selector + std::string(LinkStates[attribute]);
            own.weight = rule->specificity;
            // Among important declarations the earlier layers win: only its own outweighs it.
            if (rule->important)
                own.layer = rule->layer;
        } else {
            own.selector = DefaultSelector(attribute, onRoot);
            const Specificity least = attribute < 2 ? Specificity{0, 0, 1} : Specificity{};
            // A rule that does not stand alone may be scoped, and a scoped rule wins a tie of
            // weight by its nearness: one more type outweighs it.
            const Specificity wanted = strong
                                           ? Specificity{1, 0, 0} + (rule ? rule->specificity : Specificity{})
                                       : rule && !rule->styleAttribute
                                           ? rule->specificity + Specificity{0, 0, rule->standsAlone ? 0 : 1}
                                           : least;
            own.weight = std::max(least, wanted);
            own.selector = Weighted(own.selector, least, own.weight);
            if (rule && rule->styleAttribute)
                own.important = true;
        }
        plan.rules.push_back(own);
        ++plan.values;
    }
    // The link being clicked is a link too: its rule must weigh as much as the link's to win.
    const auto ruleFor = [&plan](std::size_t attribute) {
        return std::find_if(plan.rules.begin(), plan.rules.end(),
                            [attribute](const OwnRule &rule) { return rule.attribute == attribute; });
    };
    const auto active = ruleFor(3);
    const auto link = ruleFor(2);
    if (active != plan.rules.end() && link != plan.rules.end() && active->weight < link->weight) {
        active->selector = Weighted(active->selector, active->weight, link->weight);
        active->weight = link->weight;
    }
    if (active != plan.rules.end() && link != plan.rules.end())
        active->important = active->important || link->important;
    return plan;
}

std::string Apply(std::string_view text, std::vector<Replacement> replacements)
{
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &first, const Replacement &second) { return first.begin < second.begin; });
    std::string written;
    written.reserve(text.size() + 256);
    std::size_t at = 0;
    for (const Replacement &replacement : replacements) {
        written.append(text.substr(at, replacement.begin - at));
        written += replacement.text;
        at = replacement.end;
    }
    written.append(text.substr(at));
    return written;
}

bool ShowsTargets(const PageColours &read, const ColoursToWrite &targets, bool dark)
{
    if (read.refusal)
        return false;
    for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute)
        if (!Shows(read.attributes[attribute], targets[attribute], attribute, dark))
            return false;
    return true;
}

bool SameColours(const PageColours &first, const PageColours &second)
{
    for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute)
        if (first.attributes[attribute].colour != second.attributes[attribute].colour)
            return false;
    return true;
}

bool HasTags(const HtmlTree &tree)
{
    for (std::uint32_t index = 1; index < tree.size(); ++index)
        if (tree.node(index).startTag.end > tree.node(index).startTag.begin)
            return true;
    return false;
}

bool HasFrameset(const HtmlTree &tree)
{
    const std::uint32_t html = ChildElement(tree, HtmlTree::Document, "html");
    return html != NoHtmlNode && ChildElement(tree, html, "frameset") != NoHtmlNode;
}

// The writer on UTF-8 text, with or without its byte order mark.
WrittenPage WriteUtf8(std::string_view page, const ColoursToWrite &colours, const ReadOptions &options,
                      const std::function<PageColours(std::string_view, const ReadOptions &)> &read)
{
    WrittenPage result;
    const PageColours shown = read(page, options);
    if (shown.refusal) {
        result.outcome = WrittenPage::Outcome::Refused;
        result.reason = "the page could not be read";
        return result;
    }
    // Each colour that differs from what the page shows, or from what a browser shows where
    // the page sets nothing; the others are to stay as they are.
    ColoursToWrite targets;
    std::array<bool, AttributeCount> changing{};
    bool differs = false;
    for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute) {
        const FoundColour &found = shown.attributes[attribute];
        const std::optional<Rgb> now = found.colour || found.problem || options.dark
                                           ? found.colour
                                           : std::optional<Rgb>(BrowserLightColours[attribute]);
        const bool changes = colours[attribute] && colours[attribute] != now;
        changing[attribute] = changes;
        targets[attribute] = changes ? colours[attribute] : now;
        differs = differs || changes;
    }
    if (!differs)
        return result;

    // The page without this scheme's part of the program's rules, which are written anew.
    const bool sheet = options.styleSheet;
    const PageMarkup pageMarkup = sheet ? PageMarkup{} : ScanMarkup(page);
    // Text with no body and no style is read as a style sheet, but one with tags is a page,
    // which the program's own <style> makes one that is read as such.
    const bool readAsSheet =
        sheet || (!pageMarkup.hasBody && pageMarkup.sheets.empty() && !HasTags(pageMarkup.tree));
    if (!sheet && HasFrameset(pageMarkup.tree)) {
        result.outcome = WrittenPage::Outcome::Refused;
        result.reason = "it is a page of frames, which shows other pages and their colours";
        return result;
    }
    const std::string eol = LineEnding(page);
    std::string base(page);
    OwnRules kept;
    std::vector<std::string> previousRules;
    if (const std::optional<OwnBlock> own =
            readAsSheet ? FindOwnSheetBlock(page) : FindOwnElement(pageMarkup.tree)) {
        OwnRules rules = SplitOwnRules(page.substr(own->contentBegin, own->contentEnd - own->contentBegin));
        std::string &rewritten = options.dark ? rules.dark : rules.light;
        previousRules = RuleLines(rewritten);
        rewritten.clear();
        const std::string_view content = Trimmed(rules.light);
        if (content.empty())
            rules.light.clear();
        kept = rules;
        const std::size_t removeFrom = WithLineBreakBefore(page, own->wholeBegin);
        if (kept.light.empty() && kept.dark.empty()) {
            base = std::string(page.substr(0, readAsSheet ? own->wholeBegin : removeFrom)) +
                   std::string(page.substr(own->wholeEnd));
        } else {
            base = std::string(page.substr(0, own->contentBegin)) + eol + JoinOwnRules(kept, eol) +
                   std::string(page.substr(own->contentEnd));
        }
    }
    ReadOptions describing = options;
    describing.describeRules = true;
    const PageColours baseColours = read(base, describing);
    if (baseColours.refusal) {
        result.outcome = WrittenPage::Outcome::Refused;
        result.reason = "the page could not be read";
        return result;
    }
    const PageMarkup baseMarkup = readAsSheet ? PageMarkup{} : ScanMarkup(base);
    // A sheet the page links may take the page's custom properties too.
    const bool ownsCustomProperties =
        std::none_of(baseMarkup.sheets.begin(), baseMarkup.sheets.end(),
                     [](const MarkupSheet &markupSheet) { return markupSheet.linked; }) &&
        base.find("@import") == std::string::npos;
    const PageColours lightBefore =
        options.dark
            ? read(page, {.loader = options.loader, .styleSheet = options.styleSheet, .xml = options.xml})
            : PageColours{};

    // A rule for one attribute can take another's colour with it (a link's rule colours the
    // link being clicked): what the written page does not show is written again, on its own.
    // One that still does not show gets a rule stronger than it needs to be, with its own
    // weight of an id and !important.
    std::array<bool, AttributeCount> forced{};
    std::array<bool, AttributeCount> strongFor{};
    PageColours lastMissed;
    for (bool escalated = true; escalated;) {
        escalated = false;
        const Plan plan = MakePlan(base, baseColours, targets, readAsSheet ? nullptr : &baseMarkup.tree,
                                   ownsCustomProperties, options.dark, forced, strongFor);
        std::vector<Replacement> replacements = plan.replacements;
        if (!plan.rules.empty()) {
            OwnRules rules = kept;
            std::string added;
            for (const OwnRule &rule : plan.rules)
                added += (options.dark ? "  " : "") + RuleText(rule) + eol;
            if (options.dark)
                rules.dark = std::string(DarkBlockStart) + eol + added + "}" + eol;
            else
                rules.light = added;
            const std::string content = JoinOwnRules(rules, eol);
            const std::optional<OwnBlock> own =
                readAsSheet ? FindOwnSheetBlock(base) : FindOwnElement(baseMarkup.tree);
            if (own) {
                replacements.push_back({own->contentBegin, own->contentEnd, eol + content});
            } else if (readAsSheet) {
                const std::string before = base.empty() || base.ends_with('\n') ? "" : eol;
                replacements.push_back({base.size(), base.size(),
                                        before + std::string(SheetBlockStart) + eol + content +
                                            std::string(SheetBlockEnd) + eol});
            } else {
                // Right after the sheets of the rules it outweighs, so that what came after
                // those rules still comes after its own: a later rule of the same weight
                // keeps its win.
                ElementPlace place = NewElementPlace(baseMarkup.tree, base);
                std::optional<std::size_t> afterRules;
                for (const OwnRule &rule : plan.rules)
                    if (rule.sheetEnd)
                        afterRules = std::max(afterRules.value_or(0), *rule.sheetEnd);
                if (afterRules)
                    place = {*afterRules, true};
                std::string element =
                    "<style id=\"" + std::string(OwnStyleId) + "\">" + eol + content + "</style>";
                element = place.lineBreakBefore ? eol + element : element + eol;
                replacements.push_back({place.position, place.position, element});
            }
        }
        std::string written = Apply(base, replacements);
        const PageColours after = read(written, options);
        if (!ShowsTargets(after, targets, options.dark)) {
            lastMissed = after;
            for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute) {
                if (Shows(after.attributes[attribute], targets[attribute], attribute, options.dark) ||
                    strongFor[attribute])
                    continue;
                (forced[attribute] ? strongFor[attribute] : forced[attribute]) = true;
                escalated = true;
            }
            continue;
        }
        if (options.dark && !SameColours(lightBefore, read(written, {.loader = options.loader,
                                                                     .styleSheet = options.styleSheet,
                                                                     .xml = options.xml}))) {
            result.outcome = WrittenPage::Outcome::Refused;
            result.reason = "its light colours would change with the dark ones";
            return result;
        }
        if (written == page)
            return result;
        result.outcome = WrittenPage::Outcome::Written;
        result.text = std::move(written);
        for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute)
            result.changed[attribute] =
                after.attributes[attribute].colour != shown.attributes[attribute].colour;
        // The program's rules written again as they were change nothing; one taken away, as
        // when colours are given back to the page's own values, counts as a value changed.
        std::vector<std::string> ownRules;
        for (const OwnRule &rule : plan.rules)
            ownRules.push_back(RuleText(rule));
        const auto missingFrom = [](const std::vector<std::string> &lines,
                                    const std::vector<std::string> &other) {
            return static_cast<std::size_t>(
                std::count_if(lines.begin(), lines.end(), [&other](const std::string &line) {
                    return std::find(other.begin(), other.end(), line) == other.end();
                }));
        };
        result.valuesChanged = plan.values - plan.rules.size() + missingFrom(ownRules, previousRules) +
                               missingFrom(previousRules, ownRules);
        return result;
    }
    result.outcome = WrittenPage::Outcome::Refused;
    std::string names;
    for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute)
        if (!Shows(lastMissed.attributes[attribute], targets[attribute], attribute, options.dark))
            names += (names.empty() ? "" : ", ") + std::string(LegacyNames[attribute]);
    result.reason = "the page's own rules outweigh any the program can add for " + names;
    return result;
}

} // namespace

WrittenPage WriteColoursIntoPage(std::string_view page, const ColoursToWrite &colours,
                                 const ReadOptions &options)
{
    const auto read = [](std::string_view text, const ReadOptions &readOptions) {
        return ReadPageColours(text, readOptions);
    };
    if (!page.starts_with("\xFE\xFF") && !page.starts_with("\xFF\xFE"))
        return WriteUtf8(page, colours, options, read);
    // UTF-16 is written as UTF-16, when the page reads back as the same bytes.
    const bool bigEndian = page[0] == '\xFE';
    const std::string text = FromUtf16(page, bigEndian);
    if (ToUtf16(text, bigEndian) != page) {
        WrittenPage refused;
        refused.outcome = WrittenPage::Outcome::Refused;
        refused.reason = "its UTF-16 text holds what cannot be written back as it was";
        return refused;
    }
    const auto readAsUtf16 = [bigEndian](std::string_view utf8, const ReadOptions &readOptions) {
        return ReadPageColours(ToUtf16(utf8, bigEndian), readOptions);
    };
    WrittenPage written = WriteUtf8(text, colours, options, readAsUtf16);
    if (written.outcome == WrittenPage::Outcome::Written)
        written.text = ToUtf16(written.text, bigEndian);
    return written;
}

std::string WrittenPageNote(const WrittenPage &written, std::string_view shownName, bool dark)
{
    const std::string name(shownName);
    switch (written.outcome) {
    case WrittenPage::Outcome::Unchanged:
        return name + " already shows these colours" + (dark ? " in the dark scheme" : "") +
               ": nothing was written.";
    case WrittenPage::Outcome::Refused:
        return name + " was not written: " + written.reason + ".";
    case WrittenPage::Outcome::Written:
        break;
    }
    std::string attributes;
    for (std::size_t attribute = 0; attribute < AttributeCount; ++attribute)
        if (written.changed[attribute])
            attributes += (attributes.empty() ? "" : ", ") + std::string(LegacyNames[attribute]);
    if (attributes.empty())
        attributes = "the colours";
    return "Wrote " + attributes + " into " + name + (dark ? " for the dark scheme" : "") + ": " +
           std::to_string(written.valuesChanged) + (written.valuesChanged == 1 ? " value" : " values") +
           " changed.";
}
