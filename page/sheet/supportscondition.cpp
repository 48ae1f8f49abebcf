/*
 * Answers whether a supports condition holds, by splitting it into leaves and judging each leaf
 * against fixed tables and the program's own parsers. SupportsMatches trims the text and gives it
 * to ReadCondition, which works with SupportsLeaf as its judge of single tests. A leaf with no
 * function name goes to DeclarationSupported, which checks the property first and then as much of
 * the value as it has rules for: display grammar, short keyword lists or colours. A selector()
 * leaf goes to SelectorList::Parse instead. The tables are constant and nothing is kept between
 * calls, so an answer depends on the condition's text alone.
 */
#include "sheet/supportscondition.h"

#include "sheet/conditionreader.h"
#include "sheet/selectorlist.h"
#include "sheet/variablescope.h"
#include "syntax/pagetext.h"
#include "values/colourvalue.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

// Properties Chromium supports that pages test for; the colour properties among them have
// their values checked.
constexpr std::string_view KnownProperties[] = {"accent-color",
                                                "align-content",
                                                "align-items",
                                                "align-self",
                                                "all",
                                                "animation",
                                                "animation-timeline",
                                                "appearance",
                                                "aspect-ratio",
                                                "backdrop-filter",
                                                "backface-visibility",
                                                "background",
                                                "background-blend-mode",
                                                "background-clip",
                                                "background-color",
                                                "background-image",
                                                "block-size",
                                                "border",
                                                "border-block",
                                                "border-color",
                                                "border-image",
                                                "border-inline",
                                                "border-radius",
                                                "bottom",
                                                "box-decoration-break",
                                                "box-shadow",
                                                "box-sizing",
                                                "break-inside",
                                                "caret-color",
                                                "clip-path",
                                                "color",
                                                "color-scheme",
                                                "column-count",
                                                "column-gap",
                                                "columns",
                                                "contain",
                                                "contain-intrinsic-size",
                                                "container",
                                                "container-type",
                                                "content",
                                                "content-visibility",
                                                "counter-reset",
                                                "cursor",
                                                "display",
                                                "field-sizing",
                                                "fill",
                                                "filter",
                                                "flex",
                                                "flex-basis",
                                                "flex-direction",
                                                "flex-wrap",
                                                "float",
                                                "font",
                                                "font-display",
                                                "font-family",
                                                "font-feature-settings",
                                                "font-optical-sizing",
                                                "font-palette",
                                                "font-size",
                                                "font-size-adjust",
                                                "font-variant",
                                                "font-variation-settings",
                                                "font-weight",
                                                "gap",
                                                "grid",
                                                "grid-area",
                                                "grid-template-columns",
                                                "grid-template-rows",
                                                "height",
                                                "hyphens",
                                                "inline-size",
                                                "inset",
                                                "isolation",
                                                "justify-content",
                                                "justify-items",
                                                "left",
                                                "letter-spacing",
                                                "line-clamp",
                                                "line-height",
                                                "list-style",
                                                "margin",
                                                "margin-block",
                                                "margin-inline",
                                                "mask",
                                                "mask-image",
                                                "math-style",
                                                "max-height",
                                                "max-width",
                                                "min-height",
                                                "min-width",
                                                "mix-blend-mode",
                                                "object-fit",
                                                "offset",
                                                "opacity",
                                                "order",
                                                "outline",
                                                "outline-color",
                                                "outline-offset",
                                                "overflow",
                                                "overflow-anchor",
                                                "overflow-clip-margin",
                                                "overflow-wrap",
                                                "overflow-x",
                                                "overflow-y",
                                                "overscroll-behavior",
                                                "padding",
                                                "padding-block",
                                                "padding-inline",
                                                "paint-order",
                                                "perspective",
                                                "place-content",
                                                "place-items",
                                                "pointer-events",
                                                "position",
                                                "position-anchor",
                                                "print-color-adjust",
                                                "quotes",
                                                "resize",
                                                "right",
                                                "rotate",
                                                "row-gap",
                                                "scale",
                                                "scroll-behavior",
                                                "scroll-margin",
                                                "scroll-padding",
                                                "scroll-snap-type",
                                                "scroll-timeline",
                                                "scrollbar-color",
                                                "scrollbar-gutter",
                                                "scrollbar-width",
                                                "shape-outside",
                                                "stroke",
                                                "tab-size",
                                                "table-layout",
                                                "text-align",
                                                "text-decoration",
                                                "text-decoration-color",
                                                "text-decoration-thickness",
                                                "text-emphasis",
                                                "text-indent",
                                                "text-orientation",
                                                "text-overflow",
                                                "text-rendering",
                                                "text-shadow",
                                                "text-size-adjust",
                                                "text-transform",
                                                "text-underline-offset",
                                                "text-wrap",
                                                "top",
                                                "touch-action",
                                                "transform",
                                                "transform-style",
                                                "transition",
                                                "transition-behavior",
                                                "translate",
                                                "user-select",
                                                "vertical-align",
                                                "view-transition-name",
                                                "visibility",
                                                "white-space",
                                                "white-space-collapse",
                                                "width",
                                                "will-change",
                                                "word-break",
                                                "word-spacing",
                                                "writing-mode",
                                                "z-index",
                                                "zoom",
                                                "-webkit-appearance",
                                                "-webkit-backdrop-filter",
                                                "-webkit-background-clip",
                                                "-webkit-box-orient",
                                                "-webkit-font-smoothing",
                                                "-webkit-line-clamp",
                                                "-webkit-mask",
                                                "-webkit-mask-image",
                                                "-webkit-tap-highlight-color",
                                                "-webkit-text-fill-color",
                                                "-webkit-text-size-adjust",
                                                "-webkit-text-stroke",
                                                "-webkit-user-select"};

// Each name here must stand in KnownProperties too, because DeclarationSupported turns away a
// property missing there before it looks at this list. Adding a name makes its values go through
// ReadColourValue; without it, a non-empty value of that property is accepted unread.
constexpr std::string_view ColourProperties[] = {"accent-color",
                                                 "background-color",
                                                 "border-color",
                                                 "caret-color",
                                                 "color",
                                                 "outline-color",
                                                 "text-decoration-color",
                                                 "-webkit-text-fill-color",
                                                 "-webkit-tap-highlight-color"};

// Values of `display` Chromium reads: one keyword, or an outer and an inner display type
// with or without list-item ("inline flex", "block flow list-item").
bool DisplaySupported(std::string_view value)
{
    // Consulted only for a first word that fills none of the three slots below, as `none` or
    // `table-cell` do. A later word that fills no slot is refused without a look at this list, so
    // `block none` fails at its second word.
    constexpr std::string_view SingleKeywords[] = {"none",
                                                   "contents",
                                                   "block",
                                                   "inline",
                                                   "inline-block",
                                                   "flow",
                                                   "flow-root",
                                                   "table",
                                                   "inline-table",
                                                   "flex",
                                                   "inline-flex",
                                                   "grid",
                                                   "inline-grid",
                                                   "ruby",
                                                   "ruby-text",
                                                   "math",
                                                   "list-item",
                                                   "table-row-group",
                                                   "table-header-group",
                                                   "table-footer-group",
                                                   "table-row",
                                                   "table-cell",
                                                   "table-column-group",
                                                   "table-column",
                                                   "table-caption",
                                                   "-webkit-box",
                                                   "-webkit-inline-box",
                                                   "-webkit-flex",
                                                   "-webkit-inline-flex"};
    // The outer display type, which says how the box sits among its neighbours. A value may name
    // one at most.
    constexpr std::string_view Outside[] = {"block", "inline"};
    // The inner display type, which says how the box lays out its content. It shares no word with
    // Outside, so a word can fit only one of the two slots and the order in which they are tried
    // does not matter.
    constexpr std::string_view Inside[] = {"flow", "flow-root", "table", "flex", "grid", "ruby", "math"};
    // The inner types that may stand beside list-item. `inline flow-root list-item` is accepted,
    // while `inline flex list-item` is not.
    constexpr std::string_view ListItemInside[] = {"flow", "flow-root"};
    // An empty view means that the slot has not been filled yet; the loop relies on this to notice
    // a second word of the same sort.
    std::string_view outside;
    // Kept as the word itself rather than as a flag, since the list-item check after the loop has
    // to know which inner type was given.
    std::string_view inside;
    // list-item has a slot of its own because it can join an outer type, an inner type or both.
    bool listItem = false;
    // Counts the words read so far, including the current one. The loop uses it to tell the first
    // word from later ones, and the code after it to tell a lone keyword from a combination.
    int words = 0;
    // Words are sorted into slots whatever their order, so `flex inline` fills the same slots as
    // `inline flex`.
    for (Words each(value); const std::optional<std::string_view> next = each.Next();) {
        const std::string_view word = *next;
        ++words;
        // Each slot takes one word. In `inline block` the first word fills outside; the second
        // finds it taken, fits neither inside nor list-item, and is refused because words is then
        // 2.
        if (IsOneOf(word, Outside) && outside.empty())
            outside = word;
        else if (IsOneOf(word, Inside) && inside.empty())
            inside = word;
        else if (EqualsLowerAscii(word, "list-item") && !listItem)
            listItem = true;
        else if (words > 1 || !IsOneOf(word, SingleKeywords))
            return false;
    }
    // A lone word needs no further test: the loop has already returned false unless it filled a
    // slot or stands in SingleKeywords. This has to come before the pair check below, which would
    // refuse `block` for having no inner type.
    if (words == 1)
        return true;
    // With list-item the outer type is optional and the inner one may be left out, so `block
    // list-item` and `flow list-item` both pass. This must precede the last check, which asks for
    // both types.
    if (listItem)
        return inside.empty() || IsOneOf(inside, ListItemInside);
    // Without list-item, several words need one type of each kind: `inline grid` has outside and
    // inside and passes. A value with no words at all also ends here and is false, as both slots
    // are empty.
    return !outside.empty() && !inside.empty();
}

// Properties of a few keywords, whose values a condition tests as often as the property.
struct KeywordProperty {
    // Has to be listed in KnownProperties as well, or DeclarationSupported returns false before it
    // reaches this table. It is compared through EqualsLowerAscii, so it is written in lower case
    // like the other names given to that function.
    std::string_view property;
    // An initializer_list only refers to its elements. They live as long as the table because its
    // entries are initialized directly from braces; a constructor taking the list as a parameter
    // would leave this member pointing at elements already gone.
    std::initializer_list<std::string_view> keywords;
};

// The loop in DeclarationSupported stops at the first entry whose property matches and lets its
// keywords decide alone, so a second entry for the same property would never be reached. CSS-wide
// keywords such as `inherit` need not be repeated here, as they are accepted earlier.
const KeywordProperty KeywordProperties[] = {
    {"position", {"static", "relative", "absolute", "fixed", "sticky"}},
    {"float", {"left", "right", "none", "inline-start", "inline-end"}},
    {"visibility", {"visible", "hidden", "collapse"}},
};

// The value without a trailing "!important", which a condition accepts as a declaration does.
std::string_view WithoutImportant(std::string_view value)
{
    // The search runs from the end because the mark can only close the value; an earlier `!` stays
    // part of what is returned.
    const std::size_t bang = value.rfind('!');
    // What follows the mark is trimmed before it is compared, so `red ! important` gives `red`
    // just as `red !important` does. A value of `!important` alone gives an empty view, which
    // DeclarationSupported refuses for every property but a custom one.
    if (bang != std::string_view::npos && EqualsLowerAscii(Trimmed(value.substr(bang + 1)), "important"))
        return Trimmed(value.substr(0, bang));
    // Reached with no `!` at all, or with one followed by something else. The text then stays
    // whole, mark included, for the value checks to judge.
    return value;
}

// Runs from the cheapest and most general answers to the checks for single properties. The order
// matters: the CSS-wide keywords and var() must be let through before the display, keyword and
// colour checks, whose lists do not name them.
bool DeclarationSupported(std::string_view declaration)
{
    // The first colon ends the property name, so later ones stay in the value: `background-image:
    // url(data:x)` splits into `background-image` and `url(data:x)`. A test with no colon, such as
    // `(display)`, is not a declaration and counts as unsupported.
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos)
        return false;
    // Trimmed on its own, since space may stand on either side of the colon and the table lookups
    // compare whole names.
    const std::string_view property = Trimmed(declaration.substr(0, colon));
    // Trimmed first, so that space after the value does not matter, and then freed of its
    // importance mark, which would otherwise make `grid !important` fail the display check as two
    // words.
    const std::string_view value = WithoutImportant(Trimmed(declaration.substr(colon + 1)));
    // Custom properties may have any name, so they cannot be in KnownProperties and must be
    // answered before that lookup. Their value is not examined, and even an empty one is accepted.
    if (property.starts_with("--"))
        return true;
    // Both conditions guard everything below: the later checks can count on a listed property and
    // on a value with some text in it.
    if (!IsOneOf(property, KnownProperties) || value.empty())
        return false;
    // A CSS-wide keyword suits every property; a value with var() is checked only once used.
    if (CssWideKeywordNamed(value) || VariableScope::UsesVariables(value))
        return true;
    // display is kept out of the keyword table because its values may have several words, which a
    // plain list lookup cannot judge.
    if (EqualsLowerAscii(property, "display"))
        return DisplaySupported(value);
    // Here the whole value must be one listed keyword: `position: sticky` passes, while `position:
    // sticky top` does not. The entry is taken by reference, so its keyword list is neither copied
    // nor moved.
    for (const KeywordProperty &keywordProperty : KeywordProperties)
        if (EqualsLowerAscii(property, keywordProperty.property))
            return IsOneOf(value, keywordProperty.keywords);
    // The colour itself is thrown away; all that counts is whether ReadColourValue could make
    // something of the text.
    if (IsOneOf(property, ColourProperties))
        return ReadColourValue(value, {}).kind != ColourValue::Kind::Unreadable;
    // For the other known properties the name settles it. `gap: 1em` gets here and is supported
    // because `gap` is listed and the value is not empty; the value itself is not parsed.
    return true;
}

// In brackets stands a declaration; of functions only selector() is known, and anything
// else is false.
Truth SupportsLeaf(const ConditionLeaf &leaf)
{
    // Starts as false so that a function other than selector() falls through both branches and
    // counts as unsupported, with no branch of its own. Support for another function needs a new
    // branch here.
    bool supported = false;
    if (leaf.function.empty())
        supported = DeclarationSupported(leaf.inside);
    else if (EqualsLowerAscii(leaf.function, "selector"))
        supported = SelectorList::Parse(leaf.inside).has_value();
    // Turns the answer into the Truth that ReadCondition works with. A leaf is always decided one
    // way or the other, so an unknown property or function gives False and not some undecided
    // value.
    return supported ? Truth::True : Truth::False;
}

} // namespace

// Takes the condition alone, for example `(display: grid) and selector(a > b)`, in which the first
// test reaches DeclarationSupported and the second SelectorList::Parse.
bool SupportsMatches(std::string_view condition)
{
    // The comparison with Truth::True brings the result down to a plain yes or no: whatever else
    // ReadCondition may return counts as not matching.
    return ReadCondition(Trimmed(condition), SupportsLeaf) == Truth::True;
}
