#include "stylecascade.h"

#include "sheet/conditionreader.h"
#include "sheet/variablescope.h"
#include "syntax/pagetext.h"
#include "values/csscolour.h"
#include "values/csskeywords.h"
#include "values/legacycolour.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <span>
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
    DeclaredBy declaredBy;
};

// The matching declarations of one element that bear on its colours.
struct Declared {
    std::vector<Candidate> colour;
    std::vector<Candidate> background;
    std::vector<Candidate> scheme; // color-scheme
    std::vector<Candidate> containerType;
    std::vector<Candidate> containerName;
    std::vector<Candidate> image; // background-image, and the `background` shorthand
    std::unordered_map<std::string_view, Precedence> customWinners;
    std::vector<std::pair<std::string_view, std::string_view>> custom; // name, value, winners only at the end

    // Highest first; of two declarations in one rule, the later, as they came in order.
    void sort()
    {
        const auto higher = [](const Candidate &a, const Candidate &b) {
            return a.precedence > b.precedence;
        };
        for (std::vector<Candidate> *candidates :
             {&colour, &background, &scheme, &containerType, &containerName, &image}) {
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

// The value that decided a colour, then where each var() in it took its value from, each in
// turn, as far as a page could sensibly chain them.
std::vector<DecidingValue> DecidedBy(DecidingValue value, const VariableScope &scope)
{
    constexpr std::size_t MostSteps = 16;
    std::vector<DecidingValue> chain{value};
    std::vector<const VariableScope *> scopes{&scope};
    for (std::size_t next = 0; next < chain.size(); ++next)
        for (std::string_view name : VariableScope::ReferencedNames(chain[next].text)) {
            const std::optional<VariableScope::Origin> origin = scopes[next]->OriginOf(name);
            if (!origin || chain.size() >= MostSteps)
                continue;
            chain.push_back(
                {origin->initial ? ValueKind::PropertyInitial : ValueKind::CustomProperty, origin->text});
            scopes.push_back(origin->scope);
        }
    return chain;
}

// An ancestor as @container sees it: whether it is a container of sizes, the names it
// goes by, its width, and its custom properties for style() queries.
struct Container {
    bool sizes = false;
    std::string_view names;
    std::optional<double> width; // known for html and body, whose width is the viewport's
    const VariableScope *scope = nullptr;

    static Container Of(const Declared &declared, std::optional<double> width, const VariableScope &scope)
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
    if (feature.find("width") == std::string::npos || !container.width)
        return Truth::Unknown;
    const std::optional<bool> holds = MediaFeatureHolds(feature, {*container.width, 0, false});
    return !holds ? Truth::Unknown : *holds ? Truth::True : Truth::False;
}

// Whether every query holds for the element whose ancestors, from html down, are
// `containers`: each asks the nearest that goes by its name and, when it asks sizes, is a
// container of sizes. Without one it does not hold.
bool ContainersHold(const std::vector<ContainerQuery> &queries, std::span<const Container> containers)
{
    return std::all_of(queries.begin(), queries.end(), [&](const ContainerQuery &query) {
        const auto found =
            std::find_if(containers.rbegin(), containers.rend(), [&](const Container &container) {
                if (query.asksSize && !container.sizes)
                    return false;
                if (query.name.empty())
                    return true;
                for (Words words(container.names); const std::optional<std::string_view> name = words.Next();)
                    if (*name == query.name)
                        return true;
                return false;
            });
        if (found == containers.rend())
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

// The page's own links in the body, in document order, as many as `most`.
std::vector<SelectorDocument::Element> OwnLinksOf(const SelectorDocument &document, std::size_t most)
{
    std::vector<SelectorDocument::Element> links;
    const SelectorDocument::Element body = document.Body();
    for (SelectorDocument::Element at = document.FirstChild(body);
         at != SelectorDocument::None && document.InTree(at) && links.size() < most;) {
        if (document.IsLink(at))
            links.push_back(at);
        if (document.FirstChild(at) != SelectorDocument::None && document.InTree(document.FirstChild(at))) {
            at = document.FirstChild(at);
            continue;
        }
        while (at != body &&
               (document.Next(at) == SelectorDocument::None || !document.InTree(document.Next(at))))
            at = document.Parent(at);
        at = at == body ? SelectorDocument::None : document.Next(at);
    }
    return links;
}

// The rules that could match an element, found as browsers find them: by the rightmost
// compound of each selector, under its id, else a class, else its element name; the rest
// are asked of every element. So each element is matched against few rules, not all.
class RuleIndex {
public:
    RuleIndex(const std::vector<StyleRule> &rules, bool quirks)
        : m_quirks(quirks)
    {
        for (std::size_t rule = 0; rule < rules.size(); ++rule)
            for (const ComplexSelector &selector : rules[rule].selectors->Selectors())
                add(selector.compounds.back(), static_cast<std::uint32_t>(rule));
    }

    // The rules, by their place in order, that might match `element`.
    std::vector<std::uint32_t> candidates(const SelectorDocument &document,
                                          SelectorDocument::Element element) const
    {
        std::vector<std::uint32_t> found = m_everyElement;
        const auto take = [&](const Buckets &buckets, std::string_view key) {
            if (const auto bucket = buckets.find(keyOf(key)); bucket != buckets.end())
                found.insert(found.end(), bucket->second.begin(), bucket->second.end());
        };
        if (const std::optional<std::string_view> id = document.Attribute(element, "id"))
            take(m_ids, *id);
        if (const std::optional<std::string_view> classes = document.Attribute(element, "class"))
            for (Words words(*classes); const std::optional<std::string_view> name = words.Next();)
                take(m_classes, *name);
        take(m_names, LowerAscii(document.Name(element)));
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    using Buckets = std::unordered_map<std::string, std::vector<std::uint32_t>>;

    // In quirks mode ids and classes match without ASCII case.
    std::string keyOf(std::string_view name) const { return m_quirks ? LowerAscii(name) : std::string(name); }

    void add(const CompoundSelector &compound, std::uint32_t rule)
    {
        const auto simpleOf = [&](SimpleSelector::Kind kind) {
            return std::find_if(compound.simples.begin(), compound.simples.end(),
                                [kind](const SimpleSelector &simple) { return simple.kind == kind; });
        };
        const auto put = [rule](std::vector<std::uint32_t> &bucket) {
            if (bucket.empty() || bucket.back() != rule)
                bucket.push_back(rule);
        };
        if (const auto id = simpleOf(SimpleSelector::Kind::Id); id != compound.simples.end())
            put(m_ids[keyOf(id->name)]);
        else if (const auto name = simpleOf(SimpleSelector::Kind::Class); name != compound.simples.end())
            put(m_classes[keyOf(name->name)]);
        else if (const auto type = simpleOf(SimpleSelector::Kind::Type);
                 type != compound.simples.end() && type->name != "*")
            put(m_names[type->name]);
        else
            put(m_everyElement);
    }

    bool m_quirks;
    Buckets m_ids;
    Buckets m_classes;
    Buckets m_names;
    std::vector<std::uint32_t> m_everyElement;
};

class Computer {
public:
    Computer(const CascadeSources &sources)
        : m_sources(sources)
        , m_index(sources.rules, sources.quirks)
    {}

    // The declarations that apply to `element`, from the rules and the style attribute.
    Declared collect(const SelectorElement &element, const std::vector<StyleDeclaration> *style,
                     bool legacyAttributes, std::span<const Container> containers) const
    {
        Declared declared;
        const auto offer = [&](const StyleDeclaration &declaration, Specificity specificity, bool attached,
                               std::size_t layer, std::size_t order, std::size_t sheet,
                               std::optional<std::size_t> rule) {
            const DeclaredBy by{.rule = rule, .styleAttribute = attached};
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
                declared.colour.push_back({declaration.value, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "background-color")) {
                declared.background.push_back({declaration.value, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "background")) {
                declared.background.push_back({declaration.value, precedence, sheet, false, true, by});
                declared.image.push_back({declaration.value, precedence, sheet, false, true, by});
            } else if (EqualsLowerAscii(property, "background-image")) {
                declared.image.push_back({declaration.value, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "color-scheme")) {
                declared.scheme.push_back({declaration.value, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "container-type")) {
                declared.containerType.push_back({declaration.value, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "container-name")) {
                declared.containerName.push_back({declaration.value, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "container")) {
                const std::size_t slash = declaration.value.find('/');
                declared.containerName.push_back(
                    {Trimmed(declaration.value.substr(0, slash)), precedence, sheet, false, false, by});
                const std::string_view type =
                    slash == std::string_view::npos ? "normal" : Trimmed(declaration.value.substr(slash + 1));
                declared.containerType.push_back({type, precedence, sheet, false, false, by});
            } else if (EqualsLowerAscii(property, "all") && IsCssWideKeywordText(declaration.value)) {
                declared.colour.push_back({declaration.value, precedence, sheet, false, false, by});
                declared.background.push_back({declaration.value, precedence, sheet, false, false, by});
                declared.image.push_back({declaration.value, precedence, sheet, false, false, by});
                declared.scheme.push_back({declaration.value, precedence, sheet, false, false, by});
            }
        };
        const std::vector<std::uint32_t> candidates = m_index.candidates(*element.document, element.index);
        m_rulesAsked += candidates.size();
        for (const std::uint32_t index : candidates) {
            const StyleRule &rule = m_sources.rules[index];
            const std::optional<Specificity> specificity = rule.selectors->Match(element);
            if (!specificity || (rule.containers && !ContainersHold(*rule.containers, containers)))
                continue;
            for (const StyleDeclaration &declaration : rule.declarations)
                offer(declaration, *specificity, false, rule.layer, index + 1, rule.sheet, index);
        }
        std::size_t order = m_sources.rules.size();
        if (style)
            for (const StyleDeclaration &declaration : *style)
                offer(declaration, {}, true, LayerOrder::Unlayered, ++order, m_sources.styleAttributeSheet,
                      std::nullopt);
        if (legacyAttributes) {
            // Below every rule: no style sheet declaration can lose to them.
            const Precedence lowest{.layer = {.rank = -1}, .specificity = {}, .order = 0};
            const SelectorDocument &document = m_sources.document;
            if (const std::optional<std::string_view> text = document.Attribute(document.Body(), "text"))
                declared.colour.push_back({*text, lowest, m_sources.styleAttributeSheet, true, false, {}});
            if (const std::optional<std::string_view> bgcolor =
                    document.Attribute(document.Body(), "bgcolor"))
                declared.background.push_back(
                    {*bgcolor, lowest, m_sources.styleAttributeSheet, true, false, {}});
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
                    return {FromRgb(*legacy), true, candidate.sheet, {}, {}, Decided(candidate, scope)};
                passedOver = passedOver ? passedOver : LegacyProblem(candidate.value);
                continue;
            }
            std::optional<ColourValue> value = read(candidate, scope, inherited.colour, false, dark);
            if (!value) {
                if (VariableScope::UsesVariables(candidate.value))
                    return Inherited(
                        inherited, candidate,
                        PageProblem{ProblemKind::UnreadableInherited, std::string(candidate.value), {}});
                passedOver = passedOver ? passedOver : ValueProblem(candidate.value);
                continue;
            }
            switch (value->kind) {
            case ColourValue::Kind::Colour:
                return {value->colour,        true,
                        candidate.sheet,      {},
                        candidate.declaredBy, Decided(candidate, scope)};
            case ColourValue::Kind::Initial:
                return {dark ? DarkText : Black,  true, candidate.sheet, {}, candidate.declaredBy,
                        Decided(candidate, scope)};
            case ColourValue::Kind::Revert:
                return fallback;
            case ColourValue::Kind::RevertLayer:
                reverted = candidate.precedence.layer;
                continue;
            default:
                return Inherited(inherited, candidate, std::nullopt);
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
                    return {FromRgb(*legacy), true, candidate.sheet, {}, {}, Decided(candidate, scope)};
                passedOver = passedOver ? passedOver : LegacyProblem(candidate.value);
                continue;
            }
            std::optional<ColourValue> value =
                read(candidate, scope, colour.colour, candidate.background, dark);
            if (!value) {
                if (VariableScope::UsesVariables(candidate.value))
                    return {Transparent, false, candidate.sheet, invalidProblem(candidate.value, scope), {}};
                passedOver = passedOver ? passedOver : ValueProblem(candidate.value);
                continue;
            }
            switch (value->kind) {
            case ColourValue::Kind::Colour:
                return {value->colour,        true,
                        candidate.sheet,      {},
                        candidate.declaredBy, Decided(candidate, scope)};
            case ColourValue::Kind::CurrentColour:
                return {colour.colour,
                        colour.fromPage,
                        colour.fromPage ? colour.sheet : candidate.sheet,
                        {},
                        candidate.declaredBy,
                        Decided(candidate, scope)};
            case ColourValue::Kind::Inherit:
                return inherited;
            case ColourValue::Kind::RevertLayer:
                reverted = candidate.precedence.layer;
                continue;
            default:
                return {Transparent, true, candidate.sheet, {}, {}};
            }
        }
        return {Transparent, false, 0, passedOver, {}};
    }

    // The image an element's background shows, if any, and the sheet that gives it. A
    // shorthand that cannot be read is passed over, as it is dropped; `none`, a keyword or
    // a var() that fails give none.
    std::optional<BackgroundImage> image(const Declared &declared, const VariableScope &scope,
                                         const CascadedColour &colour, bool dark) const
    {
        for (const Candidate &candidate : declared.image) {
            std::optional<std::string> substituted;
            const std::optional<std::string_view> text = WithVariables(candidate.value, scope, substituted);
            if (!text)
                return std::nullopt;
            const ColourContext context{colour.colour, dark, m_sources.quirks};
            if (candidate.background &&
                ReadBackgroundValue(*text, context).kind == ColourValue::Kind::Unreadable)
                continue;
            if (const std::optional<CssBackgroundImage> shown = ParseCssBackgroundImage(*text, context))
                return BackgroundImage{*shown, candidate.sheet};
            return std::nullopt;
        }
        return std::nullopt;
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

    // How many rules all elements styled so far were matched against: what styling costs.
    std::size_t rulesAsked() const { return m_rulesAsked; }

private:
    // The value with its var()s substituted, kept in `holder` when it has any; nothing when
    // one cannot be.
    static std::optional<std::string_view> WithVariables(std::string_view value, const VariableScope &scope,
                                                         std::optional<std::string> &holder)
    {
        if (!VariableScope::UsesVariables(value))
            return value;
        holder = scope.Substitute(value);
        if (!holder)
            return std::nullopt;
        return std::string_view(*holder);
    }

    static std::vector<DecidingValue> Decided(const Candidate &candidate, const VariableScope &scope)
    {
        return DecidedBy(
            {candidate.legacy ? ValueKind::LegacyAttribute : ValueKind::Declaration, candidate.value}, scope);
    }

    static CascadedColour WithProblem(CascadedColour colour, const PageProblem &problem)
    {
        if (!colour.fromPage)
            colour.problem = problem;
        return colour;
    }

    // The parent's colour, given by a declaration of the page (inherit, unset, or a var()
    // that fails, which then unsets): the page's even where the parent's is the browser's
    // own, as the browser shows it.
    static CascadedColour Inherited(CascadedColour inherited, const Candidate &candidate,
                                    std::optional<PageProblem> remark)
    {
        if (!inherited.fromPage) {
            inherited.fromPage = true;
            inherited.sheet = candidate.sheet;
            inherited.declaredBy = candidate.declaredBy;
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
        const std::optional<std::string_view> text = WithVariables(candidate.value, scope, substituted);
        if (!text)
            return std::nullopt;
        const ColourContext context{current, dark, m_sources.quirks};
        LastRead &last = m_lastRead;
        if (!last.read || last.text != *text || last.shorthand != shorthand ||
            !(last.context.currentColour == current) || last.context.dark != dark) {
            last = {std::string(*text), context, shorthand,
                    shorthand ? ReadBackgroundValue(*text, context) : ReadColourValue(*text, context), true};
        }
        const ColourValue value = last.value;
        if (value.kind == ColourValue::Kind::Unreadable)
            return std::nullopt;
        return value;
    }

    const CascadeSources &m_sources;
    RuleIndex m_index;
    mutable std::size_t m_rulesAsked = 0;
    // The page's links mostly read the same value in the same context, one after another.
    struct LastRead {
        std::string text;
        ColourContext context;
        bool shorthand = false;
        ColourValue value;
        bool read = false;
    };
    mutable LastRead m_lastRead;
};

} // namespace

StyleCascade::StyleCascade(const CascadeSources &sources)
{
    const Computer computer(sources);
    const SelectorDocument &document = sources.document;
    const SelectorElement html{.document = &document, .index = document.Root()};
    const SelectorElement body{.document = &document, .index = document.Body()};
    const SelectorElement link{.document = &document, .index = document.AddedLink()};
    const SelectorElement visited{.document = &document, .index = document.AddedLink(), .visited = true};
    const SelectorElement active{.document = &document, .index = document.AddedLink(), .active = true};

    std::size_t budget = VariableScope::PageBudget;
    VariableScope htmlScope(nullptr, budget, sources.properties);
    VariableScope bodyScope(&htmlScope, budget, sources.properties);
    VariableScope linkScope(&bodyScope, budget, sources.properties);
    VariableScope activeScope(&bodyScope, budget, sources.properties);

    // Each element after its parent, whose properties its @container queries ask. The body
    // is html's width less its default margins.
    const Declared htmlDeclared = computer.collect(html, &sources.htmlStyle, false, {});
    Computer::DeclareVariables(htmlDeclared, htmlScope);
    std::vector<Container> containers = {Container::Of(htmlDeclared, sources.viewportWidth, htmlScope)};
    const Declared bodyDeclared = computer.collect(body, &sources.bodyStyle, true, containers);
    Computer::DeclareVariables(bodyDeclared, bodyScope);
    containers.push_back(Container::Of(bodyDeclared, sources.viewportWidth - 16, bodyScope));
    const Declared linkDeclared = computer.collect(link, nullptr, false, containers);
    const Declared visitedDeclared = computer.collect(visited, nullptr, false, containers);
    const Declared activeDeclared = computer.collect(active, nullptr, false, containers);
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
        return CascadedColour{colour, true, scheme.sheet.value_or(0), {}, {}};
    };

    const CascadedColour initial =
        htmlDark ? schemeColour(htmlScheme, DarkText) : CascadedColour{Black, false, 0, {}, {}};
    CascadedColour &htmlColour = m_colours[Index(Element::Html)];
    // The root inherits from nothing: `inherit`, `unset` and a var() that fails give black
    // even in a dark scheme, whose white is only the root's default.
    const CascadedColour nothingInherited{Black, false, 0, {}, {}};
    htmlColour = computer.colour(htmlDeclared, htmlScope, nothingInherited, initial, htmlDark);
    CascadedColour &bodyColour = m_colours[Index(Element::Body)];
    bodyColour = computer.colour(bodyDeclared, bodyScope, htmlColour, htmlColour, bodyDark);

    const auto linkDefault = [&](std::string_view attribute, const Rgba &light, const Rgba &dark,
                                 const ColourScheme &scheme, bool inDark) {
        const CascadedColour browser =
            inDark ? schemeColour(scheme, dark) : CascadedColour{light, false, 0, {}, {}};
        const std::optional<std::string_view> value = document.Attribute(document.Body(), attribute);
        if (!value)
            return browser;
        if (const std::optional<Rgb> legacy = ParseLegacyColour(*value))
            return CascadedColour{FromRgb(*legacy),
                                  true,
                                  sources.styleAttributeSheet,
                                  {},
                                  {},
                                  {{ValueKind::LegacyAttribute, *value}}};
        return browser.fromPage ? browser : CascadedColour{light, false, 0, LegacyProblem(*value), {}};
    };
    // A visited link's custom properties are those of the unvisited link: Chromium applies
    // only colours from :visited rules.
    m_colours[Index(Element::Link)] = computer.colour(
        linkDeclared, linkScope, bodyColour,
        linkDefault("link", UnvisitedLink, DarkUnvisitedLink, bodyScheme, bodyDark), bodyDark);
    m_colours[Index(Element::VisitedLink)] =
        computer.colour(visitedDeclared, linkScope, bodyColour,
                        linkDefault("vlink", VisitedLink, DarkVisitedLink, bodyScheme, bodyDark), bodyDark);
    m_colours[Index(Element::ActiveLink)] =
        computer.colour(activeDeclared, activeScope, bodyColour,
                        linkDefault("alink", ActiveLink, DarkActiveLink, bodyScheme, bodyDark), bodyDark);
    // Chromium paints a visited link with its unvisited colour's alpha, so that what shows
    // through a link does not tell whether it was visited.
    m_colours[Index(Element::VisitedLink)].colour.alpha = m_colours[Index(Element::Link)].colour.alpha;

    // The page's own links, each styled with its ancestors below the body, in document order:
    // the ancestors shared with the link before stay styled.
    struct Styled {
        SelectorDocument::Element element;
        const VariableScope *scope;
        CascadedColour colour;
        ColourScheme scheme;
    };
    std::vector<Styled> path = {{document.Body(), &bodyScope, bodyColour, bodyScheme}}; // from the body down
    std::deque<VariableScope> scopes;                 // of the path below the body
    std::vector<SelectorDocument::Element> ancestors; // of a link, from the body down
    // A hostile page of deep links under thousands of rules for every element would take
    // minutes: the links are styled while the work stays within a million rule matches,
    // enough for hundreds of a real page's links.
    constexpr std::size_t MostRulesAsked = std::size_t{1} << 20;
    const std::size_t rulesBefore = computer.rulesAsked();
    for (const SelectorDocument::Element ownLink : OwnLinksOf(document, MostOwnLinks)) {
        if (computer.rulesAsked() - rulesBefore > MostRulesAsked)
            break;
        ancestors.clear();
        for (SelectorDocument::Element at = ownLink; at != document.Body(); at = document.Parent(at))
            ancestors.push_back(at);
        std::reverse(ancestors.begin(), ancestors.end());
        std::size_t shared = 0;
        while (shared < ancestors.size() && shared + 1 < path.size() &&
               path[shared + 1].element == ancestors[shared])
            ++shared;
        while (path.size() > shared + 1) {
            path.pop_back();
            scopes.pop_back();
            containers.pop_back();
        }
        for (std::size_t step = shared; step < ancestors.size(); ++step) {
            const SelectorDocument::Element element = ancestors[step];
            const Styled &parent = path.back();
            const std::vector<StyleDeclaration> style =
                ReadDeclarations(document.Attribute(element, "style").value_or(""));
            const Declared declared =
                computer.collect({.document = &document, .index = element}, &style, false, containers);
            VariableScope &scope = scopes.emplace_back(parent.scope, budget, sources.properties);
            Computer::DeclareVariables(declared, scope);
            const ColourScheme scheme = Computer::Scheme(declared, parent.scheme);
            const bool dark = UsesDarkScheme(scheme.value, sources.dark);
            const CascadedColour fallback =
                element == ownLink ? linkDefault("link", UnvisitedLink, DarkUnvisitedLink, scheme, dark)
                                   : parent.colour;
            path.push_back(
                {element, &scope, computer.colour(declared, scope, parent.colour, fallback, dark), scheme});
            containers.push_back(Container::Of(declared, std::nullopt, scope));
        }
        m_ownLinks.push_back({ownLink, path.back().colour});
    }

    // Without a background of its own, html shows the canvas, which is dark in a dark scheme.
    const CascadedColour canvas =
        htmlDark ? schemeColour(htmlScheme, DarkCanvas) : CascadedColour{Transparent, false, 0, {}, {}};
    CascadedColour &htmlBackground = m_backgrounds[Index(Element::Html)];
    htmlBackground = computer.background(htmlDeclared, htmlScope, htmlColour, canvas, htmlDark);
    if (htmlDark && htmlBackground.colour.alpha <= 0)
        htmlBackground = canvas;
    if (htmlDark)
        m_canvas = DarkCanvas;
    m_backgrounds[Index(Element::Body)] =
        computer.background(bodyDeclared, bodyScope, bodyColour, htmlBackground, bodyDark);
    m_images[Index(Element::Html)] = computer.image(htmlDeclared, htmlScope, htmlColour, htmlDark);
    m_images[Index(Element::Body)] = computer.image(bodyDeclared, bodyScope, bodyColour, bodyDark);
}
