/*
 * Evaluates the condition of a CSS `@supports` rule to true or false, answering as Chromium would
 * for the properties listed here. SupportsMatches hands the trimmed text to a SupportsParser,
 * which reads it by recursive descent from left to right: condition() joins the bracketed operands
 * that inParens() reads, and word() finds the keywords between them. A bracket holding a further
 * condition gets a parser of its own, and one holding a declaration goes to DeclarationSupported,
 * which checks it against the tables. Inside the parser an empty optional means the text could not
 * be read, as distinct from a readable test that is false; whole() turns both into false.
 */
#include "supportscondition.h"

#include "colourvalue.h"
#include "csskeywords.h"
#include "pagetext.h"
#include "selectorlist.h"

#include <algorithm>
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

// Consulted after KnownProperties has accepted the name, so a property added here has to be in
// that table as well or its value is never checked. Names are in lower case, as IsOneOf needs.
constexpr std::string_view ColourProperties[] = {"accent-color",
                                                 "background-color",
                                                 "border-color",
                                                 "caret-color",
                                                 "color",
                                                 "outline-color",
                                                 "text-decoration-color",
                                                 "-webkit-text-fill-color",
                                                 "-webkit-tap-highlight-color"};

// The entries of `names` have to be in lower case, because EqualsLowerAscii folds the case of
// `name` and not of the list. The search is linear, so the order of a table does not matter.
bool IsOneOf(std::string_view name, const auto &names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [name](std::string_view known) { return EqualsLowerAscii(name, known); });
}

// Takes the inside of a bracket, such as `color: red`, without the brackets. The name decides
// first; the value is then read for the colour properties, and for other known ones it just has to
// be there. So `display: nonsense` counts as supported, while a `color` with an unreadable value
// does not.
bool DeclarationSupported(std::string_view declaration)
{
    // The first colon ends the name; later ones stay in the value, as in `background:
    // url(data:x)`.
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view property = Trimmed(declaration.substr(0, colon));
    const std::string_view value = Trimmed(declaration.substr(colon + 1));
    // A custom property takes whatever value it is given, so this comes before the table lookup,
    // which would refuse the name, and before the test for an empty value.
    if (property.starts_with("--"))
        return true;
    if (!IsOneOf(property, KnownProperties) || value.empty())
        return false;
    // Anything ReadColourValue can make sense of will do; just the kind Unreadable counts as
    // unsupported, and the colour itself is not used.
    if (IsOneOf(property, ColourProperties))
        return ReadColourValue(value, {}).kind != ColourValue::Kind::Unreadable;
    return true;
}

// Reads one condition, once: the methods share m_position and each goes on where the last one
// stopped. The text is held as a view, so it must outlive the parser.
class SupportsParser {
public:
    explicit SupportsParser(std::string_view text)
        : m_text(text)
    {}

    // True if the condition holds and fills the text to its end. Something left over makes it
    // false, however the part before it came out: `(color: red) and (top: 0) or (left: 0)` stops
    // before `or`, since one level cannot mix the two operators, and is false.
    bool whole()
    {
        const std::optional<bool> result = condition();
        skipWhitespace();
        return atEnd() && result.value_or(false);
    }

private:
    bool atEnd() const { return m_position >= m_text.size(); }

    void skipWhitespace()
    {
        while (!atEnd() && IsAsciiWhitespace(m_text[m_position]))
            ++m_position;
    }

    // Steps over `expected` if it stands next as a whole word. On failure just the whitespace
    // before it has been passed, so the caller can try another word at the same place. `expected`
    // has to be in lower case.
    bool word(std::string_view expected)
    {
        skipWhitespace();
        if (!EqualsLowerAscii(m_text.substr(m_position, expected.size()), expected))
            return false;
        // The word must not run on into a longer name: `order` is not `or`. A bracket may follow
        // directly, so `not(color: red)` is read as `not`.
        const std::size_t after = m_position + expected.size();
        if (after < m_text.size() && IsCssNameChar(m_text[after]))
            return false;
        m_position = after;
        return true;
    }

    // Either `not` and one operand, or operands joined by a single kind of operator. Empty if an
    // operand cannot be read.
    std::optional<bool> condition()
    {
        if (word("not")) {
            // `not` takes a single operand and nothing is joined to it at this level, so in `not
            // (top: 0) and (left: 0)` the `and` is left over and whole() answers false.
            const std::optional<bool> inner = inParens();
            // An unreadable operand stays unreadable here; turning it round would make broken text
            // such as `not (` true.
            return inner ? std::optional<bool>(!*inner) : std::nullopt;
        }
        std::optional<bool> result = inParens();
        if (!result)
            return std::nullopt;
        // The first operator settles which one the whole chain uses. If neither follows, the
        // single operand is the result.
        const bool any = word("or");
        if (!any && !word("and"))
            return result;
        do {
            // The operand is read before the results are combined, even when the outcome is
            // already settled, because reading it moves m_position on. It also means that `(color:
            // red) or (` is unreadable and not true.
            const std::optional<bool> next = inParens();
            if (!next)
                return std::nullopt;
            result = any ? (*result || *next) : (*result && *next);
        } while (word(any ? "or" : "and"));
        return result;
    }

    // Reads one operand, a plain bracket or a function such as `selector(...)`, and leaves
    // m_position behind its closing bracket. Empty if no bracket follows, if it is not closed or
    // if the nesting is too deep.
    std::optional<bool> inParens()
    {
        skipWhitespace();
        // Bounds the recursion, which a page's text would otherwise control. The outermost bracket
        // is level 1, so 32 levels are read and the 33rd is refused. Operands side by side do not
        // add up, as the level is given back after each.
        if (++m_depth > 32)
            return std::nullopt;
        std::optional<bool> result;
        const std::size_t start = m_position;
        while (!atEnd() && IsCssNameChar(m_text[m_position]))
            ++m_position;
        // Empty for a plain bracket. For a bare `color: red` it is `color`, and the colon where a
        // bracket should stand makes the operand unreadable.
        const std::string_view function = m_text.substr(start, m_position - start);
        if (atEnd() || m_text[m_position] != '(') {
            --m_depth;
            return std::nullopt;
        }
        const std::size_t open = m_position;
        const std::size_t close = ClosingBracket(m_text, open);
        if (close == std::string_view::npos) {
            --m_depth;
            return std::nullopt;
        }
        const std::string_view inside = Trimmed(m_text.substr(open + 1, close - open - 1));
        // How the inside begins tells a nested condition from a declaration. `((top: 0) and (left:
        // 0))` has an inside starting with a bracket, so it is parsed again; `(top: 0)` has one
        // starting with `t` and is taken as a declaration.
        if (function.empty()) {
            SupportsParser nested(inside);
            // The nested parser starts from the level reached here; from zero, the limit would
            // never be met.
            nested.m_depth = m_depth;
            if (!inside.empty() && (inside[0] == '(' || EqualsLowerAscii(inside.substr(0, 4), "not ") ||
                                    EqualsLowerAscii(inside.substr(0, 4), "not(") ||
                                    EqualsLowerAscii(inside.substr(0, 9), "selector(")))
                result = nested.whole();
            else
                result = DeclarationSupported(inside);
        } else if (EqualsLowerAscii(function, "selector")) {
            // The selector's support is judged by whether SelectorList can parse it; no element is
            // matched.
            result = SelectorList::Parse(inside).has_value();
        } else {
            // False and not empty, so the rest still counts: `font-tech(x) or (color: red)` is
            // true.
            result = false; // font-tech(), font-format() and what Chromium does not know
        }
        // Past the closing bracket, where condition() looks for the next operator. The nested
        // parser moved a position of its own, so this one has to be set here.
        m_position = close + 1;
        --m_depth;
        return result;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    // Brackets open around the current place, those of the enclosing parsers included.
    int m_depth = 0;
};

} // namespace

// Takes the condition alone, without the `@supports` before it or the block after it. An empty
// condition has no operand to read and gives false.
bool SupportsMatches(std::string_view condition)
{
    return SupportsParser(Trimmed(condition)).whole();
}
