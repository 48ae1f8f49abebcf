#include "stylecascade.h"

#include "sheet/conditionreader.h"
#include "sheet/variablescope.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"
#include "values/legacycolour.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// What revert-layer rolls back past: the declarations of its own importance, place and layer.
struct CascadeLayer {
    bool important = false;
    bool styleAttribute = false;
    int rank = 0; // the layer's, negated for !important, whose layers stand the other way round
    friend auto operator<=>(const CascadeLayer &, const CascadeLayer &) = default;
};

// Where a declaration stands in the cascade, highest wins: !important, then a style
// attribute over style sheets, then the layer, specificity and the order they are written
// in, compared in that order. Legacy attributes stand below everything in a sheet.
struct Precedence {
    CascadeLayer layer;
    Specificity specificity;
    std::size_t order = 0;
    friend auto operator<=>(const Precedence &, const Precedence &) = default;
};

struct Candidate {
    std::string_view value;
    Precedence precedence;
    std::size_t sheet;
    bool legacy = false;     // an HTML attribute's value, read by the legacy rules
    bool background = false; // the `background` shorthand rather than `background-color`
};

// The matching declarations of one element that bear on its colours.
struct Declared {
    std::vector<Candidate> colour;
    std::vector<Candidate> background;
    std::vector<Candidate> scheme; // color-scheme
    std::vector<Candidate> containerType;
    std::vector<Candidate> containerName;
    std::unordered_map<std::string_view, Precedence> customWinners;
    std::vector<std::pair<std::string_view, std::string_view>> custom; // name, value, winners only at the end

    // Highest first; of two declarations in one rule, the later, as they came in order.
    void sort()
    {
        const auto higher = [](const Candidate &a, const Candidate &b) {
            return a.precedence > b.precedence;
        };
        for (std::vector<Candidate> *candidates :
             {&colour, &background, &scheme, &containerType, &containerName}) {
            std::reverse(candidates->begin(), candidates->end());
            std::stable_sort(candidates->begin(), candidates->end(), higher);
        }
    }
};

// An opaque colour from its 8-bit channels.
constexpr Rgba Opaque(int red, int green, int blue)
{
    return {red / 255.0, green / 255.0, blue / 255.0, 1};
}

constexpr Rgba Black = Opaque(0, 0, 0);
constexpr Rgba Transparent{0, 0, 0, 0};

// The colours of links no rule sets: Chromium's, or those of BODY's LINK, VLINK and ALINK.
constexpr Rgba UnvisitedLink = Opaque(0, 0, 0xEE);
constexpr Rgba VisitedLink = Opaque(0x55, 0x1A, 0x8B);
constexpr Rgba ActiveLink = Opaque(0xFF, 0, 0);
// The same in a dark colour scheme, with its text and canvas.
constexpr Rgba DarkUnvisitedLink = Opaque(0x9E, 0x9E, 0xFF);
constexpr Rgba DarkVisitedLink = Opaque(0xD0, 0xAD, 0xF0);
constexpr Rgba DarkActiveLink = Opaque(0xFF, 0x9E, 0x9E);
constexpr Rgba DarkText = Opaque(0xFF, 0xFF, 0xFF);
constexpr Rgba DarkCanvas = Opaque(0x12, 0x12, 0x12);

// A color-scheme value an element ends up with, and the sheet it comes from, if any.
struct ColourScheme {
    std::string_view value;
    std::optional<std::size_t> sheet;
};

// The colour scheme an element is shown in, from its color-scheme value: dark when the
// page allows dark and the user prefers it, or when the page allows only dark.
bool UsesDarkScheme(std::string_view value, bool darkPreferred)
{
    bool light = false;
    bool dark = false;
    for (Words words(value); const std::optional<std::string_view> word = words.Next();) {
        light = light || EqualsLowerAscii(*word, "light");
        dark = dark || EqualsLowerAscii(*word, "dark");
    }
    return dark && (darkPreferred || !light);
}

Rgba FromRgb(const Rgb &colour)
{
    return Opaque(colour.red, colour.green, colour.blue);
}

std::optional<PageProblem> ValueProblem(std::string_view value)
{
    if (Trimmed(value).empty())
        return PageProblem{ProblemKind::Empty, {}, {}};
    return PageProblem{ProblemKind::Unreadable, std::string(value), {}};
}

// `all` takes only these; with them, it sets every property but custom ones.
bool IsCssWideKeywordText(std::string_view value)
{
    const ColourValue::Kind kind = ReadColourValue(value, {}).kind;
    return kind == ColourValue::Kind::Inherit || kind == ColourValue::Kind::Initial ||
           kind == ColourValue::Kind::Unset || kind == ColourValue::Kind::Revert ||
           kind == ColourValue::Kind::RevertLayer;
}

// A legacy attribute's value, or why it gives no colour.
std::optional<PageProblem> LegacyProblem(std::string_view value)
{
    return PageProblem{value.empty() ? ProblemKind::Empty : ProblemKind::Transparent, {}, {}};
}

// An ancestor as @container sees it: whether it is a container of sizes, the names it
// goes by, its width, and its custom properties for style() queries.
struct Container {
    bool sizes = false;
    std::string_view names;
    double width = 0;
    const VariableScope *scope = nullptr;

    static Container Of(const Declared &declared, double width, const VariableScope &scope)
    {
        const std::string_view type =
            declared.containerType.empty() ? "" : Trimmed(declared.containerType.front().value);
        return {.sizes = EqualsLowerAscii(type, "size") || EqualsLowerAscii(type, "inline-size"),
                .names = declared.containerName.empty() ? "" : declared.containerName.front().value,
                .width = width,
                .scope = &scope};
    }
};

// style(--name: value), or style(--name) for any value; only custom properties are asked.
Truth StyleHolds(std::string_view inside, const VariableScope &scope)
{
    const std::size_t colon = inside.find(':');
    const std::string_view name = Trimmed(inside.substr(0, colon));
    if (!name.starts_with("--"))
        return Truth::Unknown;
    const std::optional<std::string> actual = scope.Substitute("var(" + std::string(name) + ")");
    if (colon == std::string_view::npos)
        return actual ? Truth::True : Truth::False;
    const std::optional<std::string> wanted = scope.Substitute(Trimmed(inside.substr(colon + 1)));
    // Compared as written, as Chromium compares them: "a  b" is not "a b".
    return actual && wanted && Trimmed(*actual) == Trimmed(*wanted) ? Truth::True : Truth::False;
}

// A size feature of a container: its width is known, its height is not.
Truth SizeHolds(std::string_view inside, const Container &container)
{
    std::string feature = LowerAscii(inside);
    for (std::string_view unknown : {"height", "block-size", "aspect-ratio", "orientation"})
        if (feature.find(unknown) != std::string::npos)
            return Truth::Unknown;
    if (const std::size_t inline_ = feature.find("inline-size"); inline_ != std::string::npos)
        feature.replace(inline_, 11, "width");
    if (feature.find("width") == std::string::npos)
        return Truth::Unknown;
    const std::optional<bool> holds = MediaFeatureHolds(feature, {container.width, 0, false});
    return !holds ? Truth::Unknown : *holds ? Truth::True : Truth::False;
}

// Whether every query holds for the element whose ancestors, nearest first, are
// `containers`: each asks the nearest that goes by its name and, when it asks sizes, is a
// container of sizes. Without one it does not hold.
bool ContainersHold(const std::vector<ContainerQuery> &queries, const std::vector<Container> &containers)
{
    return std::all_of(queries.begin(), queries.end(), [&](const ContainerQuery &query) {
        const auto found =
            std::find_if(containers.begin(), containers.end(), [&](const Container &container) {
                if (query.asksSize && !container.sizes)
                    return false;
                if (query.name.empty())
                    return true;
                for (Words words(container.names); const std::optional<std::string_view> name = words.Next();)
                    if (*name == query.name)
                        return true;
                return false;
            });
        if (found == containers.end())
            return false;
        const LeafTest test = [&found](const ConditionLeaf &leaf) {
            if (leaf.function.empty())
                return found->sizes ? SizeHolds(leaf.inside, *found) : Truth::Unknown;
            return EqualsLowerAscii(leaf.function, "style") ? StyleHolds(leaf.inside, *found->scope)
                                                            : Truth::Unknown;
        };
        return ReadCondition(query.condition, test) == Truth::True;
    });
}

class Computer {
public:
    Computer(const CascadeSources &sources)
        : m_sources(sources)
    {}

    // The declarations that apply to `element`, from the rules and the style attribute.
    Declared collect(const SelectorElement &element, const std::vector<StyleDeclaration> *style,
                     bool legacyAttributes, const std::vector<Container> &containers) const
    {
        Declared declared;
        const auto offer = [&](const StyleDeclaration &declaration, Specificity specificity, bool attached,
                               std::size_t layer, std::size_t order, std::size_t sheet) {
            const int rank = m_sources.layerRanks[layer];
            const Precedence precedence{.layer = {.important = declaration.important,
                                                  .styleAttribute = attached,
                                                  .rank = declaration.important ? -rank : rank},
                                        .specificity = specificity,
                                        .order = order};
            const std::string_view property = declaration.property;
            if (property.starts_with("--")) {
                const auto [winner, added] = declared.customWinners.try_emplace(property, precedence);
                if (added || precedence >= winner->second) {
                    winner->second = precedence;
                    declared.custom.emplace_back(property, declaration.value);
                }
            } else if (EqualsLowerAscii(property, "color")) {
                declared.colour.push_back({declaration.value, precedence, sheet});
            } else if (EqualsLowerAscii(property, "background-color")) {
                declared.background.push_back({declaration.value, precedence, sheet});
            } else if (EqualsLowerAscii(property, "background")) {
                declared.background.push_back({declaration.value, precedence, sheet, false, true});
            } else if (EqualsLowerAscii(property, "color-scheme")) {
                declared.scheme.push_back({declaration.value, precedence, sheet});
            } else if (EqualsLowerAscii(property, "container-type")) {
                declared.containerType.push_back({declaration.value, precedence, sheet});
            } else if (EqualsLowerAscii(property, "container-name")) {
                declared.containerName.push_back({declaration.value, precedence, sheet});
            } else if (EqualsLowerAscii(property, "container")) {
                const std::size_t slash = declaration.value.find('/');
                declared.containerName.push_back(
                    {Trimmed(declaration.value.substr(0, slash)), precedence, sheet});
                const std::string_view type =
                    slash == std::string_view::npos ? "normal" : Trimmed(declaration.value.substr(slash + 1));
                declared.containerType.push_back({type, precedence, sheet});
            } else if (EqualsLowerAscii(property, "all") && IsCssWideKeywordText(declaration.value)) {
                declared.colour.push_back({declaration.value, precedence, sheet});
                declared.background.push_back({declaration.value, precedence, sheet});
                declared.scheme.push_back({declaration.value, precedence, sheet});
            }
        };
        std::size_t order = 0;
        for (const StyleRule &rule : m_sources.rules) {
            ++order;
            const std::optional<Specificity> specificity = rule.selectors->Match(element);
            if (!specificity || (rule.containers && !ContainersHold(*rule.containers, containers)))
                continue;
            for (const StyleDeclaration &declaration : rule.declarations)
                offer(declaration, *specificity, false, rule.layer, order, rule.sheet);
        }
        if (style)
            for (const StyleDeclaration &declaration : *style)
                offer(declaration, {}, true, LayerOrder::Unlayered, ++order, m_sources.styleAttributeSheet);
        if (legacyAttributes) {
            // Below every rule: no style sheet declaration can lose to them.
            const Precedence lowest{.layer = {.rank = -1}, .specificity = {}, .order = 0};
            if (const std::optional<std::string_view> text = FindAttribute(m_sources.body, "text"))
                declared.colour.push_back({*text, lowest, m_sources.styleAttributeSheet, true});
            if (const std::optional<std::string_view> bgcolor = FindAttribute(m_sources.body, "bgcolor"))
                declared.background.push_back({*bgcolor, lowest, m_sources.styleAttributeSheet, true});
        }
        declared.sort();
        return declared;
    }

    static void DeclareVariables(const Declared &declared, VariableScope &scope)
    {
        // Later entries for a name are the higher ones: the last of each wins.
        for (const auto &[name, value] : declared.custom)
            scope.Declare(name, value);
    }

    // The `color` of an element from its declarations; `inherited` is its parent's, and
    // `fallback` what it has when no declaration sets it.
    CascadedColour colour(const Declared &declared, const VariableScope &scope,
                          const CascadedColour &inherited, const CascadedColour &fallback, bool dark) const
    {
        std::optional<PageProblem> passedOver;
        std::optional<CascadeLayer> reverted;
        for (const Candidate &candidate : declared.colour) {
            if (reverted && candidate.precedence.layer == *reverted)
                continue;
            if (candidate.legacy) {
                if (const std::optional<Rgb> legacy = ParseLegacyColour(candidate.value))
                    return {FromRgb(*legacy), true, candidate.sheet, {}};
                passedOver = passedOver ? passedOver : LegacyProblem(candidate.value);
                continue;
            }
            std::optional<ColourValue> value = read(candidate, scope, inherited.colour, false, dark);
            if (!value) {
                if (VariableScope::UsesVariables(candidate.value))
                    return Inherited(
                        inherited, candidate.sheet,
                        PageProblem{ProblemKind::UnreadableInherited, std::string(candidate.value), {}});
                passedOver = passedOver ? passedOver : ValueProblem(candidate.value);
                continue;
            }
            switch (value->kind) {
            case ColourValue::Kind::Colour:
                return {value->colour, true, candidate.sheet, {}};
            case ColourValue::Kind::Initial:
                return {dark ? DarkText : Black, true, candidate.sheet, {}};
            case ColourValue::Kind::Revert:
                return fallback;
            case ColourValue::Kind::RevertLayer:
                reverted = candidate.precedence.layer;
                continue;
            default:
                return Inherited(inherited, candidate.sheet, std::nullopt);
            }
        }
        return passedOver ? WithProblem(fallback, *passedOver) : fallback;
    }

    CascadedColour background(const Declared &declared, const VariableScope &scope,
                              const CascadedColour &colour, const CascadedColour &inherited, bool dark) const
    {
        std::optional<PageProblem> passedOver;
        std::optional<CascadeLayer> reverted;
        for (const Candidate &candidate : declared.background) {
            if (reverted && candidate.precedence.layer == *reverted)
                continue;
            if (candidate.legacy) {
                if (const std::optional<Rgb> legacy = ParseLegacyColour(candidate.value))
                    return {FromRgb(*legacy), true, candidate.sheet, {}};
                passedOver = passedOver ? passedOver : LegacyProblem(candidate.value);
                continue;
            }
            std::optional<ColourValue> value =
                read(candidate, scope, colour.colour, candidate.background, dark);
            if (!value) {
                if (VariableScope::UsesVariables(candidate.value))
                    return {Transparent, false, candidate.sheet, invalidProblem(candidate.value, scope)};
                passedOver = passedOver ? passedOver : ValueProblem(candidate.value);
                continue;
            }
            switch (value->kind) {
            case ColourValue::Kind::Colour:
                return {value->colour, true, candidate.sheet, {}};
            case ColourValue::Kind::CurrentColour:
                return {colour.colour, colour.fromPage, colour.fromPage ? colour.sheet : candidate.sheet, {}};
            case ColourValue::Kind::Inherit:
                return inherited;
            case ColourValue::Kind::RevertLayer:
                reverted = candidate.precedence.layer;
                continue;
            default:
                return {Transparent, true, candidate.sheet, {}};
            }
        }
        return {Transparent, false, 0, passedOver};
    }

    // The color-scheme value an element ends up with, and where from; inherited unless set.
    static ColourScheme Scheme(const Declared &declared, ColourScheme inherited)
    {
        for (const Candidate &candidate : declared.scheme) {
            const std::string_view value = Trimmed(candidate.value);
            if (const std::optional<CssWideKeyword> keyword = CssWideKeywordNamed(value))
                return keyword == CssWideKeyword::Initial ? ColourScheme{"normal", candidate.sheet}
                                                          : inherited;
            return {value, candidate.sheet};
        }
        return inherited;
    }

private:
    static CascadedColour WithProblem(CascadedColour colour, const PageProblem &problem)
    {
        if (!colour.fromPage)
            colour.problem = problem;
        return colour;
    }

    // The parent's colour, given by a declaration of the page (inherit, unset, or a var()
    // that fails, which then unsets): the page's even where the parent's is the browser's
    // own, as the browser shows it.
    static CascadedColour Inherited(CascadedColour inherited, std::size_t sheet,
                                    std::optional<PageProblem> remark)
    {
        if (!inherited.fromPage) {
            inherited.fromPage = true;
            inherited.sheet = sheet;
        }
        inherited.problem = std::move(remark);
        return inherited;
    }

    static PageProblem invalidProblem(std::string_view value, const VariableScope &scope)
    {
        if (!scope.Substitute(value))
            return {ProblemKind::UndefinedVariable, std::string(value), {}};
        return {ProblemKind::Unreadable, std::string(value), {}};
    }

    // The candidate's value with its variables substituted, read as a colour; nothing when
    // it cannot be read.
    std::optional<ColourValue> read(const Candidate &candidate, const VariableScope &scope,
                                    const Rgba &current, bool shorthand, bool dark) const
    {
        std::optional<std::string> substituted;
        std::string_view text = candidate.value;
        if (VariableScope::UsesVariables(text)) {
            substituted = scope.Substitute(text);
            if (!substituted)
                return std::nullopt;
            text = *substituted;
        }
        const ColourContext context{current, dark, m_sources.quirks};
        const ColourValue value =
            shorthand ? ReadBackgroundValue(text, context) : ReadColourValue(text, context);
        if (value.kind == ColourValue::Kind::Unreadable)
            return std::nullopt;
        return value;
    }

    const CascadeSources &m_sources;
};

} // namespace

StyleCascade::StyleCascade(const CascadeSources &sources)
{
    const Computer computer(sources);
    const TagAttributes linkAttributes{{"href", ""}};
    const TagAttributes noAttributes; // head's, and those of the known children
    SelectorElement html{.name = "html", .attributes = &sources.html, .quirks = sources.quirks};
    SelectorElement head{.name = "head", .attributes = &noAttributes, .parent = &html};
    SelectorElement body{.name = "body",
                         .attributes = &sources.body,
                         .parent = &html,
                         .quirks = sources.quirks,
                         .previous = &head};
    html.firstChild = &head;
    head.next = &body;
    // The link is added at the end of the body. Which of the body's elements are its
    // siblings, and which of them comes last, only a tree builder could tell: selectors that
    // ask stay unmatched, unless the page is known whole. Without any a in the body it is the
    // first of its type.
    std::vector<SelectorElement> children;
    children.reserve(sources.knownBodyChildren.size()); // so that each keeps its address
    for (std::string_view name : sources.knownBodyChildren)
        children.push_back({.name = name,
                            .attributes = &noAttributes,
                            .parent = &body,
                            .previous = children.empty() ? nullptr : &children.back()});
    const bool known = !sources.knownBodyChildren.empty();
    const auto linkInState = [&](bool visitedState, bool activeState) {
        return SelectorElement{.name = "a",
                               .attributes = &linkAttributes,
                               .parent = &body,
                               .link = true,
                               .visited = visitedState,
                               .active = activeState,
                               .previous = known ? &children.back() : nullptr,
                               .earlierKnown = known || !sources.bodyHasElements,
                               .earlierOfTypeKnown = known || !sources.bodyHasA};
    };
    const SelectorElement link = linkInState(false, false);
    // Below the body :has() sees the known children and the link, unvisited: it never asks
    // about :visited.
    for (std::size_t index = 0; index + 1 < children.size(); ++index)
        children[index].next = &children[index + 1];
    if (known)
        children.back().next = &link;
    body.firstChild = known ? &children.front() : &link;
    const SelectorElement visited = linkInState(true, false);
    const SelectorElement active = linkInState(false, true);

    std::size_t budget = VariableScope::PageBudget;
    VariableScope htmlScope(nullptr, budget, sources.properties);
    VariableScope bodyScope(&htmlScope, budget, sources.properties);
    VariableScope linkScope(&bodyScope, budget, sources.properties);
    VariableScope activeScope(&bodyScope, budget, sources.properties);

    // Each element after its parent, whose properties its @container queries ask. The body
    // is html's width less its default margins.
    const Declared htmlDeclared = computer.collect(html, &sources.htmlStyle, false, {});
    Computer::DeclareVariables(htmlDeclared, htmlScope);
    const std::vector<Container> bodyContainers = {
        Container::Of(htmlDeclared, sources.viewportWidth, htmlScope)};
    const Declared bodyDeclared = computer.collect(body, &sources.bodyStyle, true, bodyContainers);
    Computer::DeclareVariables(bodyDeclared, bodyScope);
    std::vector<Container> linkContainers = bodyContainers;
    linkContainers.insert(linkContainers.begin(),
                          Container::Of(bodyDeclared, sources.viewportWidth - 16, bodyScope));
    const Declared linkDeclared = computer.collect(link, nullptr, false, linkContainers);
    const Declared visitedDeclared = computer.collect(visited, nullptr, false, linkContainers);
    const Declared activeDeclared = computer.collect(active, nullptr, false, linkContainers);
    Computer::DeclareVariables(linkDeclared, linkScope);
    Computer::DeclareVariables(activeDeclared, activeScope);

    // The page's colour scheme: a meta element's, or the color-scheme property of html and
    // body. A dark one gives the text, the links and the canvas their dark colours.
    const ColourScheme pageScheme = sources.metaColourScheme
                                        ? ColourScheme{*sources.metaColourScheme, sources.styleAttributeSheet}
                                        : ColourScheme{"normal", std::nullopt};
    const ColourScheme htmlScheme = Computer::Scheme(htmlDeclared, pageScheme);
    const ColourScheme bodyScheme = Computer::Scheme(bodyDeclared, htmlScheme);
    const bool htmlDark = UsesDarkScheme(htmlScheme.value, sources.dark);
    const bool bodyDark = UsesDarkScheme(bodyScheme.value, sources.dark);
    const auto schemeColour = [](const ColourScheme &scheme, const Rgba &colour) {
        return CascadedColour{colour, true, scheme.sheet.value_or(0), {}};
    };

    const CascadedColour initial =
        htmlDark ? schemeColour(htmlScheme, DarkText) : CascadedColour{Black, false, 0, {}};
    CascadedColour &htmlColour = m_colours[Index(Element::Html)];
    // The root inherits from nothing: `inherit`, `unset` and a var() that fails give black
    // even in a dark scheme, whose white is only the root's default.
    const CascadedColour nothingInherited{Black, false, 0, {}};
    htmlColour = computer.colour(htmlDeclared, htmlScope, nothingInherited, initial, htmlDark);
    CascadedColour &bodyColour = m_colours[Index(Element::Body)];
    bodyColour = computer.colour(bodyDeclared, bodyScope, htmlColour, htmlColour, bodyDark);

    const auto linkDefault = [&](std::string_view attribute, const Rgba &light, const Rgba &dark) {
        const CascadedColour browser =
            bodyDark ? schemeColour(bodyScheme, dark) : CascadedColour{light, false, 0, {}};
        const std::optional<std::string_view> value = FindAttribute(sources.body, attribute);
        if (!value)
            return browser;
        if (const std::optional<Rgb> legacy = ParseLegacyColour(*value))
            return CascadedColour{FromRgb(*legacy), true, sources.styleAttributeSheet, {}};
        return browser.fromPage ? browser : CascadedColour{light, false, 0, LegacyProblem(*value)};
    };
    // A visited link's custom properties are those of the unvisited link: Chromium applies
    // only colours from :visited rules.
    m_colours[Index(Element::Link)] = computer.colour(
        linkDeclared, linkScope, bodyColour, linkDefault("link", UnvisitedLink, DarkUnvisitedLink), bodyDark);
    m_colours[Index(Element::VisitedLink)] = computer.colour(
        visitedDeclared, linkScope, bodyColour, linkDefault("vlink", VisitedLink, DarkVisitedLink), bodyDark);
    m_colours[Index(Element::ActiveLink)] = computer.colour(
        activeDeclared, activeScope, bodyColour, linkDefault("alink", ActiveLink, DarkActiveLink), bodyDark);
    // Chromium paints a visited link with its unvisited colour's alpha, so that what shows
    // through a link does not tell whether it was visited.
    m_colours[Index(Element::VisitedLink)].colour.alpha = m_colours[Index(Element::Link)].colour.alpha;

    // Without a background of its own, html shows the canvas, which is dark in a dark scheme.
    const CascadedColour canvas =
        htmlDark ? schemeColour(htmlScheme, DarkCanvas) : CascadedColour{Transparent, false, 0, {}};
    CascadedColour &htmlBackground = m_backgrounds[Index(Element::Html)];
    htmlBackground = computer.background(htmlDeclared, htmlScope, htmlColour, canvas, htmlDark);
    if (htmlDark && htmlBackground.colour.alpha <= 0)
        htmlBackground = canvas;
    if (htmlDark)
        m_canvas = DarkCanvas;
    m_backgrounds[Index(Element::Body)] =
        computer.background(bodyDeclared, bodyScope, bodyColour, htmlBackground, bodyDark);
}
