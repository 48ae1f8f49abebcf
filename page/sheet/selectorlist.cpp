/*
 * Reads CSS selector lists into a small tree and tests elements against it. Parsing strips
 * comments, then one cursor runs through the text: a list holds complex selectors, these hold
 * compounds, and these hold simple selectors, some of which hold lists again. Specificity is
 * summed while parsing, so matching just compares it. Matching starts at the last compound and
 * works leftwards through parents and siblings; the simple tests, the nested lists and that search
 * call one another. Long searches draw on the document's shared count of steps and stop early when
 * it runs out.
 */
#include "sheet/selectorlist.h"

#include "syntax/csstokenizer.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <array>

namespace {

struct NamedKind {
    std::string_view name;
    SimpleSelector::Kind kind;
};

// Pseudo-classes without arguments that can hold here; :first-child is :nth-child(1).
constexpr NamedKind PseudoClassKinds[] = {
    {"root", SimpleSelector::Kind::Root},
    {"link", SimpleSelector::Kind::Link},
    {"any-link", SimpleSelector::Kind::AnyLink},
    {"-webkit-any-link", SimpleSelector::Kind::AnyLink},
    {"visited", SimpleSelector::Kind::Visited},
    {"active", SimpleSelector::Kind::Active},
    {"first-child", SimpleSelector::Kind::NthChild},
    {"last-child", SimpleSelector::Kind::NthLastChild},
    {"only-child", SimpleSelector::Kind::OnlyChild},
    {"first-of-type", SimpleSelector::Kind::NthOfType},
    {"last-of-type", SimpleSelector::Kind::NthLastOfType},
    {"only-of-type", SimpleSelector::Kind::OnlyOfType},
    {"read-only", SimpleSelector::Kind::ReadOnly},
    {"read-write", SimpleSelector::Kind::ReadWrite},
    {"defined", SimpleSelector::Kind::Defined},
    {"checked", SimpleSelector::Kind::Checked},
    {"disabled", SimpleSelector::Kind::Disabled},
    {"enabled", SimpleSelector::Kind::Enabled},
    {"empty", SimpleSelector::Kind::Empty},
    {"required", SimpleSelector::Kind::Required},
    {"optional", SimpleSelector::Kind::Optional},
    {"open", SimpleSelector::Kind::Open},
    {"default", SimpleSelector::Kind::Default},
    {"indeterminate", SimpleSelector::Kind::Indeterminate},
    {"placeholder-shown", SimpleSelector::Kind::PlaceholderShown},
    {"valid", SimpleSelector::Kind::Valid},
    {"invalid", SimpleSelector::Kind::Invalid},
    // Outside @scope, :scope is the root; inside, the reader makes it the scoping root.
    {"scope", SimpleSelector::Kind::Root},
};

// Pseudo-classes that take An+B.
constexpr NamedKind NthKinds[] = {
    {"nth-child", SimpleSelector::Kind::NthChild},
    {"nth-last-child", SimpleSelector::Kind::NthLastChild},
    {"nth-of-type", SimpleSelector::Kind::NthOfType},
    {"nth-last-of-type", SimpleSelector::Kind::NthLastOfType},
};

// The tables are in lower case and compared as they are, so the caller must lower the name first.
// Nothing means that this table lacks the name, and the caller goes on to its other choices.
template <std::size_t Size>
std::optional<SimpleSelector::Kind> KindNamed(std::string_view name, const NamedKind (&table)[Size])
{
    for (const NamedKind &entry : table)
        if (entry.name == name)
            return entry.kind;
    return std::nullopt;
}

// Pseudo-classes Chromium knows that never hold for the elements read here: the user is
// not hovering, nothing has the focus, nothing was typed, no script ran.
constexpr std::string_view NeverPseudoClasses[] = {"hover",
                                                   "focus",
                                                   "focus-visible",
                                                   "focus-within",
                                                   "target",
                                                   "target-within",
                                                   "in-range",
                                                   "out-of-range",
                                                   "autofill",
                                                   "-webkit-autofill",
                                                   "fullscreen",
                                                   "modal",
                                                   "closed",
                                                   "popover-open",
                                                   "picture-in-picture",
                                                   "playing",
                                                   "paused",
                                                   "host",
                                                   "user-invalid",
                                                   "user-valid",
                                                   "future",
                                                   "past",
                                                   "current",
                                                   "blank",
                                                   "-webkit-full-screen",
                                                   "state",
                                                   "window-inactive",
                                                   "horizontal",
                                                   "vertical",
                                                   "-internal-list-box"};

// Functional pseudo-classes that never hold here but are valid.
constexpr std::string_view NeverPseudoFunctions[] = {"host", "host-context", "state",
                                                     "active-view-transition-type"};

// Pseudo-elements Chromium knows: a selector with one never matches an element itself.
constexpr std::string_view PseudoElements[] = {"before",
                                               "after",
                                               "marker",
                                               "placeholder",
                                               "selection",
                                               "first-line",
                                               "first-letter",
                                               "backdrop",
                                               "file-selector-button",
                                               "cue",
                                               "target-text",
                                               "grammar-error",
                                               "spelling-error",
                                               "view-transition",
                                               "view-transition-group",
                                               "view-transition-image-pair",
                                               "view-transition-old",
                                               "view-transition-new",
                                               "part",
                                               "slotted",
                                               "highlight",
                                               "details-content",
                                               "scroll-marker",
                                               "scroll-marker-group",
                                               "column",
                                               "checkmark",
                                               "picker-icon",
                                               "picker"};

// The text with each run of comments, which lie between its tokens, as one space.
std::string WithoutComments(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    // A tokenizer is used instead of a search for the comment marks because the same characters
    // inside a quoted string belong to that string's token and must stay.
    CssTokenizer tokens(text);
    std::size_t last = 0;
    for (CssToken token = tokens.Next();; token = tokens.Next()) {
        // Tokens otherwise touch, so a gap before one is where a comment stood.
        if (token.begin > last)
            result += ' ';
        result.append(text.substr(token.begin, token.end - token.begin));
        last = token.end;
        if (token.type == CssTokenType::End)
            return result;
    }
}

// Equal names, or in quirks mode names equal but for ASCII case.
bool SameName(std::string_view written, std::string_view wanted, bool quirks)
{
    // The sizes are compared first, which spares the two lowered copies when the lengths differ.
    return quirks ? written.size() == wanted.size() && LowerAscii(written) == LowerAscii(wanted)
                  : written == wanted;
}

// Compares whole words, so "nav" is not found in "navbar".
bool ContainsWord(std::string_view words, std::string_view word, bool quirks = false)
{
    for (Words each(words); const std::optional<std::string_view> written = each.Next();)
        if (SameName(*written, word, quirks))
            return true;
    return false;
}

// The attributes whose values HTML's selectors compare without ASCII case, in an HTML
// document, unless the selector says `s`.
bool HtmlComparesWithoutCase(std::string_view lowerName)
{
    static constexpr std::array<std::string_view, 46> Names = {
        "accept",     "accept-charset", "align",     "alink",    "axis",     "bgcolor", "charset",
        "checked",    "clear",          "codetype",  "color",    "compact",  "declare", "defer",
        "dir",        "direction",      "disabled",  "enctype",  "face",     "frame",   "hreflang",
        "http-equiv", "lang",           "language",  "link",     "media",    "method",  "multiple",
        "nohref",     "noresize",       "noshade",   "nowrap",   "readonly", "rel",     "rev",
        "rules",      "scope",          "scrolling", "selected", "shape",    "target",  "text",
        "type",       "valign",         "valuetype", "vlink"};
    return std::find(Names.begin(), Names.end(), lowerName) != Names.end();
}

bool AttributeMatches(const SimpleSelector &simple, const SelectorElement &element)
{
    const std::optional<std::string_view> found = element.document->Attribute(element.index, simple.name);
    // An element without the attribute fails whatever the operator is.
    if (!found)
        return false;
    // Under AsHtml, [type="TEXT"] matches a written "text" because type is among the names above,
    // while id is not, so its values keep their case unless the selector says `i`.
    const bool ignoreCase =
        simple.valueCase == SimpleSelector::ValueCase::Ignore ||
        (simple.valueCase == SimpleSelector::ValueCase::AsHtml && HtmlComparesWithoutCase(simple.name));
    const std::string value = ignoreCase ? LowerAscii(*found) : std::string(*found);
    const std::string wanted = ignoreCase ? LowerAscii(simple.value) : simple.value;
    switch (simple.operation) {
    // Zero is how the parser marks a selector without an operator, as in [href]: having the
    // attribute is enough.
    case 0:
        return true;
    case '=':
        return value == wanted;
    case '~':
        // A single word can neither be empty nor hold whitespace, so such a wanted value matches
        // nothing.
        return !wanted.empty() && wanted.find_first_of(" \t\n\r\f") == std::string::npos &&
               ContainsWord(value, wanted);
    case '|':
        // "en" matches "en" and "en-GB" but not "english".
        return value == wanted || value.starts_with(wanted + "-");
    case '^':
        // Any text starts with the empty one, so without the first test [href^=""] would match
        // wherever the attribute is present. The next two operators need the test for the same
        // reason.
        return !wanted.empty() && value.starts_with(wanted);
    case '$':
        return !wanted.empty() && value.ends_with(wanted);
    case '*':
        return !wanted.empty() && value.find(wanted) != std::string::npos;
    default:
        return false;
    }
}

// How a selector failed, so that the search for ancestors and siblings that could match
// stops where none further could: without it, `div div div a` in a deep tree would try
// every choice of ancestors.
enum class Outcome {
    Matches,
    FailsHere,        // another element in the same place may match
    FailsAllSiblings, // no earlier sibling can match either; an ancestor's may
    FailsCompletely,  // no ancestor can match either
};

// Declared ahead because the functions call in a ring: a compound tests its simple selectors,
// :is() and the like test a list, and a list comes back here for its own compounds.
Outcome MatchesFrom(const ComplexSelector &selector, std::size_t index, const SelectorElement &element,
                    const SelectorElement *anchor);

// For callers that need a plain yes or no; the kinds of failure matter just inside MatchesFrom().
// The anchor is the element a surrounding :has() was asked about, and null where there is none.
bool Matches(const ComplexSelector &selector, std::size_t index, const SelectorElement &element,
             const SelectorElement *anchor)
{
    return MatchesFrom(selector, index, element, anchor) == Outcome::Matches;
}

bool MatchesAny(const std::vector<ComplexSelector> &list, const SelectorElement &element,
                const SelectorElement *anchor)
{
    // Starts at the last compound, the one that describes the element itself. An empty list, which
    // a forgiving :is() may end up with, matches nothing.
    return std::any_of(list.begin(), list.end(), [&](const ComplexSelector &inner) {
        return Matches(inner, inner.compounds.size() - 1, element, anchor);
    });
}

// The value of the nearest element, this one or an ancestor, whose attribute `lowerName`
// `decides` says something about; nothing when none does.
template <typename Decide>
auto Nearest(const SelectorElement &element, std::string_view lowerName, Decide decides)
    -> decltype(decides(std::string_view()))
{
    const SelectorDocument &document = *element.document;
    // What `decides` returns is tested for holding a value, not for the value itself, so a decided
    // "false" ends the walk just as a decided "true" does.
    for (SelectorDocument::Element at = element.index; at != SelectorDocument::None; at = document.Parent(at))
        if (const std::optional<std::string_view> value = document.Attribute(at, lowerName))
            if (auto decided = decides(*value))
                return decided;
    return {};
}

// Whether the element's language, its nearest lang, is the range: the same tag, or one that
// starts with the range and a '-'. An empty lang says the language is unknown.
bool InLanguage(const SelectorElement &element, std::string_view range)
{
    // This lambda decides on any value, even an empty one, so an empty lang on an inner element
    // hides the language of its ancestors.
    const std::optional<std::string> tag = Nearest(element, "lang", [](std::string_view value) {
        return std::optional<std::string>(LowerAscii(value));
    });
    // The range comes in lower case from the parser. The index stays inside the tag, because an
    // equal tag has been accepted already and what is left is longer. Range "en" finds '-' at
    // index 2 of "en-gb", but 'g' in "eng", which fails.
    return tag && !tag->empty() &&
           (*tag == range || (tag->starts_with(range) && (*tag)[range.size()] == '-'));
}

// "ltr" or "rtl", from the nearest dir that says which; dir=auto, which looks at the text,
// is taken as left to right, as almost all text is.
std::string_view DirectionOf(const SelectorElement &element)
{
    // The lambda returns string literals and not pieces of `lower`, whose text is gone once it
    // returns.
    const std::optional<std::string_view> direction =
        Nearest(element, "dir", [](std::string_view value) -> std::optional<std::string_view> {
            const std::string lower = LowerAscii(value);
            if (lower == "rtl")
                return "rtl";
            if (lower == "ltr" || lower == "auto")
                return "ltr";
            return std::nullopt;
        });
    return direction.value_or("ltr");
}

// Whether the user can edit the element: the nearest contenteditable that says yes or no
// decides, and a value HTML does not know leaves it to the parent.
bool Editable(const SelectorElement &element)
{
    // An element with contenteditable="false" inside an editable one stops the walk with a no.
    // Where no ancestor says anything the element is not editable, so :read-only holds for it.
    const std::optional<bool> editable =
        Nearest(element, "contenteditable", [](std::string_view value) -> std::optional<bool> {
            const std::string lower = LowerAscii(value);
            if (lower.empty() || lower == "true" || lower == "plaintext-only")
                return true;
            if (lower == "false")
                return false;
            return std::nullopt;
        });
    return editable.value_or(false);
}

bool IsHtmlElementNamed(const SelectorElement &element, std::initializer_list<std::string_view> names)
{
    // An SVG element that shares its name with an HTML one is turned away here. The names must be
    // given in lower case, since they are compared as they are.
    if (!element.document->IsHtml(element.index))
        return false;
    const std::string_view name = element.document->Name(element.index);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that can be disabled; an option and an optgroup only by their own attribute or,
// for an option, its optgroup's.
bool CanBeDisabled(const SelectorElement &element)
{
    return IsHtmlElementNamed(element,
                              {"button", "input", "select", "textarea", "fieldset", "optgroup", "option"});
}

// Does not ask what kind of element it has; callers pair it with CanBeDisabled() or know already
// that they hold an option.
bool Disabled(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    if (document.Attribute(element.index, "disabled"))
        return true;
    const SelectorDocument::Element parent = document.Parent(element.index);
    // An option looks at its direct parent alone, so a fieldset further out has no say.
    if (IsHtmlElementNamed(element, {"option"}))
        return parent != SelectorDocument::None &&
               IsHtmlElementNamed(element.relative(parent), {"optgroup"}) &&
               document.Attribute(parent, "disabled");
    if (IsHtmlElementNamed(element, {"optgroup"}))
        return false;
    // A disabled fieldset disables what it holds, except what is in its first legend.
    for (SelectorDocument::Element child = element.index, at = parent; at != SelectorDocument::None;
         child = at, at = document.Parent(at)) {
        // `child` trails one step behind `at`, so at a fieldset it is the fieldset's own child on
        // the way down to the element.
        if (!IsHtmlElementNamed(element.relative(at), {"fieldset"}) || !document.Attribute(at, "disabled"))
            continue;
        // Stays None when the fieldset has no legend among its children. `child` is never None, so
        // the test below then disables whatever the fieldset holds.
        SelectorDocument::Element firstLegend = document.FirstChild(at);
        while (firstLegend != SelectorDocument::None &&
               !IsHtmlElementNamed(element.relative(firstLegend), {"legend"}))
            firstLegend = document.Next(firstLegend);
        // Being in the first legend spares the element from this fieldset alone: the walk goes on,
        // as a fieldset further out may still disable it.
        if (child != firstLegend)
            return true;
    }
    return false;
}

bool CanBeRequired(const SelectorElement &element)
{
    return IsHtmlElementNamed(element, {"input", "select", "textarea"});
}

// Calls `visit` with each element below `root`, in document order, until it returns true.
template <typename Visit> bool AnyBelow(const SelectorElement &root, Visit visit)
{
    // In document order without recursion: trees can be deeper than the stack.
    const SelectorDocument &document = *root.document;
    // The root itself is not visited. Both a finished walk and a spent count of steps end in
    // false, so "not found" can also mean "stopped looking".
    for (SelectorDocument::Element at = document.FirstChild(root.index); at != SelectorDocument::None;) {
        if (!document.Spend())
            return false;
        if (visit(root.relative(at)))
            return true;
        if (document.FirstChild(at) != SelectorDocument::None) {
            at = document.FirstChild(at);
            continue;
        }
        // Climbs until some element has a next sibling. Stopping at the root keeps the walk from
        // running on into the root's own siblings.
        while (at != root.index && document.Next(at) == SelectorDocument::None)
            at = document.Parent(at);
        at = at == root.index ? SelectorDocument::None : document.Next(at);
    }
    return false;
}

// The select an option belongs to, directly or through an optgroup.
SelectorDocument::Element SelectOf(const SelectorElement &option)
{
    const SelectorDocument &document = *option.document;
    SelectorDocument::Element parent = document.Parent(option.index);
    // Steps over one optgroup at most, so an option nested in any other way belongs to no select.
    if (parent != SelectorDocument::None && IsHtmlElementNamed(option.relative(parent), {"optgroup"}))
        parent = document.Parent(parent);
    return parent != SelectorDocument::None && IsHtmlElementNamed(option.relative(parent), {"select"})
               ? parent
               : SelectorDocument::None;
}

// Whether an option is selected: by its attribute in a list box, and in a drop-down the last
// one that says so or else the first that is not disabled, as HTML selects one.
bool Selected(const SelectorElement &option)
{
    const SelectorDocument &document = *option.document;
    const SelectorDocument::Element select = SelectOf(option);
    // Reads the leading digits and stops at the first other character: "4px" is 4, and a missing
    // or wordy size is 0. The cap at 1000 keeps a long run of digits from overflowing.
    const auto number = [](std::optional<std::string_view> text) {
        long long value = 0;
        for (const char c : Trimmed(text.value_or("")))
            if (IsAsciiDigit(c))
                value = std::min(value * 10 + (c - '0'), 1000LL);
            else
                break;
        return value;
    };
    // In a select with `multiple` or more than one row each option stands for itself, and so does
    // an option outside a select. What follows is for drop-downs, where the options depend on one
    // another.
    if (select == SelectorDocument::None || document.Attribute(select, "multiple") ||
        number(document.Attribute(select, "size")) > 1)
        return document.Attribute(option.index, "selected").has_value();
    SelectorDocument::Element chosen = SelectorDocument::None;
    SelectorDocument::Element firstEnabled = SelectorDocument::None;
    // Must be called in document order: a later `selected` replaces an earlier one, while the
    // first enabled option is kept. With B and C both marked in A, B, C the answer is C; with none
    // marked and A disabled it is B.
    const auto consider = [&](SelectorDocument::Element candidate) {
        if (!IsHtmlElementNamed(option.relative(candidate), {"option"}))
            return;
        if (document.Attribute(candidate, "selected"))
            chosen = candidate;
        if (firstEnabled == SelectorDocument::None && !Disabled(option.relative(candidate)))
            firstEnabled = candidate;
    };
    // Looks in the same places SelectOf() accepts: the select's children, and the children of its
    // optgroups. If the steps run out, what was seen so far decides.
    for (SelectorDocument::Element child = document.FirstChild(select);
         child != SelectorDocument::None && document.Spend(); child = document.Next(child)) {
        consider(child);
        if (IsHtmlElementNamed(option.relative(child), {"optgroup"}))
            for (SelectorDocument::Element inner = document.FirstChild(child);
                 inner != SelectorDocument::None && document.Spend(); inner = document.Next(inner))
                consider(inner);
    }
    // When both are None no option equals the result, so a drop-down whose options are all
    // disabled and unmarked has none selected.
    return option.index == (chosen != SelectorDocument::None ? chosen : firstEnabled);
}

std::string InputType(const SelectorElement &element)
{
    // A missing type reads as "text", but an unrecognised one comes back as written, lowered.
    // Callers that mean "any text field" must allow for such names.
    return LowerAscii(element.document->Attribute(element.index, "type").value_or("text"));
}

bool CheckedByItsAttribute(const SelectorElement &element)
{
    // The attribute has no effect on other elements, nor, by the test of the type below, on other
    // inputs.
    if (!IsHtmlElementNamed(element, {"input"}) || !element.document->Attribute(element.index, "checked"))
        return false;
    const std::string type = InputType(element);
    return type == "checkbox" || type == "radio";
}

bool Checked(const SelectorElement &element)
{
    return IsHtmlElementNamed(element, {"option"}) ? Selected(element) : CheckedByItsAttribute(element);
}

// The form an element belongs to: the nearest form around it.
SelectorDocument::Element FormOf(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    // Starts at the parent, so a form asked about itself gets the form around it or None.
    for (SelectorDocument::Element at = document.Parent(element.index); at != SelectorDocument::None;
         at = document.Parent(at))
        if (IsHtmlElementNamed(element.relative(at), {"form"}))
            return at;
    return SelectorDocument::None;
}

bool IsSubmitButton(const SelectorElement &element)
{
    if (IsHtmlElementNamed(element, {"button"})) {
        const std::string type = InputType(element);
        // A button submits unless told otherwise: a missing or unknown type counts, and just
        // "button" and "reset" do not.
        return !element.document->Attribute(element.index, "type") || (type != "button" && type != "reset");
    }
    const std::string type = InputType(element);
    return IsHtmlElementNamed(element, {"input"}) && (type == "submit" || type == "image");
}

// :default: what is checked or selected by its attribute, and a form's first submit button.
bool IsDefault(const SelectorElement &element)
{
    // Looks at the attribute and not at Selected(): of two marked options in a drop-down both are
    // :default, though just the last is :checked.
    if (IsHtmlElementNamed(element, {"option"}))
        return element.document->Attribute(element.index, "selected").has_value();
    if (CheckedByItsAttribute(element))
        return true;
    if (!IsSubmitButton(element))
        return false;
    const SelectorDocument::Element form = FormOf(element);
    if (form == SelectorDocument::None)
        return false;
    SelectorDocument::Element first = SelectorDocument::None;
    // The walk ends at the first submit button that belongs to this very form. FormOf() is
    // compared because a form further down in the tree owns its own buttons.
    AnyBelow(element.relative(form), [&](const SelectorElement &candidate) {
        if (IsSubmitButton(candidate) && FormOf(candidate) == form)
            first = candidate.index;
        return first != SelectorDocument::None;
    });
    // If the steps ran out before a button was found, `first` is None and the element is not the
    // default.
    return first == element.index;
}

// A radio button none of whose group is checked, or a progress bar without a value.
bool Indeterminate(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    if (IsHtmlElementNamed(element, {"progress"}))
        return !document.Attribute(element.index, "value");
    if (!IsHtmlElementNamed(element, {"input"}) || InputType(element) != "radio")
        return false;
    if (document.Attribute(element.index, "checked"))
        return false;
    const std::optional<std::string_view> name = document.Attribute(element.index, "name");
    // A radio button without a name has no group, so being unchecked itself is enough.
    if (!name || name->empty())
        return true;
    const SelectorDocument::Element form = FormOf(element);
    // Buttons outside any form are looked for from html downwards; the FormOf() comparison then
    // leaves out the ones that sit in a form, even when they share the name.
    const SelectorElement within = element.relative(form != SelectorDocument::None ? form : document.Root());
    return !AnyBelow(within, [&](const SelectorElement &other) {
        return IsHtmlElementNamed(other, {"input"}) && InputType(other) == "radio" &&
               document.Attribute(other.index, "name") == name &&
               document.Attribute(other.index, "checked") && FormOf(other) == form;
    });
}

// What the markup says of a form control's value: valid, invalid, or not known without
// reading the value as its type reads it (an e-mail address, a number within a range).
enum class Validity { Valid, Invalid, Unknown };

bool InsideDatalist(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    for (SelectorDocument::Element at = document.Parent(element.index); at != SelectorDocument::None;
         at = document.Parent(at))
        if (IsHtmlElementNamed(element.relative(at), {"datalist"}))
            return true;
    return false;
}

// The input types whose value is text the user types, where readonly applies.
bool IsTypedInput(std::string_view type)
{
    static constexpr std::string_view Typed[] = {"text",           "search", "url",   "tel",  "email",
                                                 "password",       "date",   "month", "week", "time",
                                                 "datetime-local", "number"};
    return std::find(std::begin(Typed), std::end(Typed), type) != std::end(Typed);
}

// An e-mail address as HTML accepts one: a local part of letters, digits and
// .!#$%&'*+/=?^_`{|}~- then '@' and a domain of labels of letters, digits and inner '-'.
bool IsEmailAddress(std::string_view address)
{
    const std::size_t at = address.find('@');
    // The first '@' splits the address. A second one lands in the domain, where no label may hold
    // it.
    if (at == 0 || at == std::string_view::npos)
        return false;
    constexpr std::string_view LocalMarks = ".!#$%&'*+/=?^_`{|}~-";
    for (const char c : address.substr(0, at))
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && LocalMarks.find(c) == std::string_view::npos)
            return false;
    std::string_view domain = address.substr(at + 1);
    while (true) {
        const std::size_t dot = domain.find('.');
        // Without a dot this takes the rest as the last label, so a domain of a single label
        // passes. A final dot leaves an empty label, which fails below.
        const std::string_view label = domain.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (const char c : label)
            if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '-')
                return false;
        if (dot == std::string_view::npos)
            return true;
        domain.remove_prefix(dot + 1);
    }
}

// Whether a control takes part in validation, and how it stands: nothing for one that
// does not.
std::optional<Validity> ControlValidity(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    const bool required = document.Attribute(element.index, "required").has_value();
    // A control that is disabled, in a datalist, or of another kind takes no part, and then
    // neither :valid nor :invalid holds for it.
    if (!IsHtmlElementNamed(element, {"input", "select", "textarea", "button"}) ||
        (CanBeDisabled(element) && Disabled(element)) || InsideDatalist(element))
        return std::nullopt;
    if (IsHtmlElementNamed(element, {"button"}))
        return IsSubmitButton(element) ? std::optional(Validity::Valid) : std::nullopt;
    if (IsHtmlElementNamed(element, {"textarea"})) {
        if (document.Attribute(element.index, "readonly"))
            return std::nullopt;
        // What stands between a textarea's tags is its value, so having text meets `required`.
        return required && !document.HasText(element.index) ? Validity::Invalid : Validity::Valid;
    }
    if (IsHtmlElementNamed(element, {"select"})) {
        if (!required)
            return Validity::Valid;
        SelectorDocument::Element chosen = SelectorDocument::None;
        // Stops at the first selected option in document order. A drop-down has no other; in a
        // list box the first of several is the one looked at below.
        AnyBelow(element, [&](const SelectorElement &option) {
            if (IsHtmlElementNamed(option, {"option"}) && Selected(option))
                chosen = option.index;
            return chosen != SelectorDocument::None;
        });
        // Reached when no option is marked in a list box, or when all the options of a drop-down
        // are disabled.
        if (chosen == SelectorDocument::None)
            return Validity::Invalid;
        // The placeholder: a drop-down's first option, straight in it, of an empty value.
        const std::optional<std::string_view> value = document.Attribute(chosen, "value");
        // An option without a value attribute has its text as its value.
        const bool empty = value ? value->empty() : !document.HasText(chosen);
        const bool placeholder = document.Parent(chosen) == element.index &&
                                 document.FirstChild(element.index) == chosen &&
                                 !document.Attribute(element.index, "multiple");
        // A required drop-down whose selected first option has an empty value is invalid. The same
        // option in second place or inside an optgroup is a real choice and counts as valid.
        return empty && placeholder ? Validity::Invalid : Validity::Valid;
    }
    const std::string type = InputType(element);
    // These types take no part in validation. The submitting ones below do, but they have no value
    // that could be wrong.
    if (type == "hidden" || type == "reset" || type == "button")
        return std::nullopt;
    if (type == "submit" || type == "image")
        return Validity::Valid;
    // A field the user cannot change is left out. On types that are not typed in, such as a
    // checkbox, readonly has no effect.
    if (IsTypedInput(type) && document.Attribute(element.index, "readonly"))
        return std::nullopt;
    if (type == "checkbox")
        return required && !document.Attribute(element.index, "checked") ? Validity::Invalid
                                                                         : Validity::Valid;
    // Indeterminate() is false as soon as one button of the group is checked, so a single choice
    // satisfies `required` for them all.
    if (type == "radio")
        return required && Indeterminate(element) ? Validity::Invalid : Validity::Valid;
    // Markup cannot choose a file, so a required file input is still empty.
    if (type == "file")
        return required ? Validity::Invalid : Validity::Valid;
    if (type == "range" || type == "color")
        return Validity::Valid; // their value is always made one
    std::string_view value = document.Attribute(element.index, "value").value_or("");
    if (type == "email") {
        // Its value loses the line breaks and the whitespace around it.
        value = Trimmed(value);
        if (value.empty())
            return required ? Validity::Invalid : Validity::Valid;
        // The pattern is not evaluated here, so an address that has one may turn out either way.
        if (document.Attribute(element.index, "pattern"))
            return Validity::Unknown;
        if (!document.Attribute(element.index, "multiple"))
            return IsEmailAddress(value) ? Validity::Valid : Validity::Invalid;
        // With `multiple` the pieces between commas are trimmed and must all be addresses. A
        // trailing comma leaves an empty last piece, which makes the value invalid.
        for (std::size_t start = 0;;) {
            const std::size_t comma = value.find(',', start);
            if (!IsEmailAddress(Trimmed(value.substr(start, comma - start))))
                return Validity::Invalid;
            if (comma == std::string_view::npos)
                return Validity::Valid;
            start = comma + 1;
        }
    }
    if (value.empty())
        return required ? Validity::Invalid : Validity::Valid;
    // What counts as constrained here is url, number and the date and time types, whose syntax is
    // not read, so a value in one of them is unknown. Free text and unrecognised types are valid
    // unless a pattern is given.
    const bool constrained =
        type != "text" && type != "search" && type != "tel" && type != "password" && IsTypedInput(type);
    return constrained || document.Attribute(element.index, "pattern") ? Validity::Unknown : Validity::Valid;
}

// A control's validity, or for a form or fieldset that of every control it holds: invalid
// when one is, unknown when one is, else valid.
std::optional<Validity> ValidityOf(const SelectorElement &element)
{
    const bool form = IsHtmlElementNamed(element, {"form"});
    if (!form && !IsHtmlElementNamed(element, {"fieldset"}))
        return ControlValidity(element);
    Validity whole = Validity::Valid;
    AnyBelow(element, [&](const SelectorElement &control) {
        // Controls of a form nested further down belong to that form and not to this one. A
        // fieldset counts whatever it holds.
        if (form && FormOf(control) != element.index)
            return false;
        const std::optional<Validity> validity = ControlValidity(control);
        // An unknown is kept until an invalid control replaces it. The invalid one ends the walk,
        // so an unknown cannot overwrite it.
        if (validity == Validity::Invalid || validity == Validity::Unknown)
            whole = *validity;
        return whole == Validity::Invalid;
    });
    // Still valid when the element holds no controls at all.
    return whole;
}

// A text field showing its placeholder: it has one, and no value.
bool PlaceholderShown(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    const std::optional<std::string_view> placeholder = document.Attribute(element.index, "placeholder");
    if (!placeholder || placeholder->empty())
        return false;
    // A textarea's value is its text, so a value attribute on it is not looked at.
    if (IsHtmlElementNamed(element, {"textarea"}))
        return !document.HasText(element.index);
    if (!IsHtmlElementNamed(element, {"input"}))
        return false;
    // Every type but these is a field of text: an unknown one is read as "text".
    static constexpr std::string_view NotText[] = {"checkbox", "radio", "file",   "hidden", "submit",
                                                   "image",    "reset", "button", "color",  "range",
                                                   "date",     "month", "week",   "time",   "datetime-local"};
    const bool textField =
        std::find(std::begin(NotText), std::end(NotText), InputType(element)) == std::end(NotText);
    return textField && document.Attribute(element.index, "value").value_or("").empty();
}

// :has(): whether an element relative to `element` matches one of the relative selectors,
// whose first compound is the anchor and whose second says where to look: below it for ' '
// and '>', among the siblings after it and below them for '+' and '~'.
bool HasMatch(const std::vector<ComplexSelector> &relatives, const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    return std::any_of(relatives.begin(), relatives.end(), [&](const ComplexSelector &relative) {
        const auto matches = [&](const SelectorElement &candidate) {
            // The candidate is tested as the last compound, and matching then leads back to the
            // anchor compound, which accepts this one element. The walks below just propose
            // candidates; MatchesFrom() checks how they relate to the anchor.
            return Matches(relative, relative.compounds.size() - 1, candidate, &element);
        };
        // Index 1 exists because relativeList() puts the anchor in front of at least one compound.
        const char leading = relative.compounds[1].combinator;
        // For :has(> img) an img deeper down is proposed too, and fails at '>' because its parent
        // is not the anchor.
        if (leading == ' ' || leading == '>')
            return AnyBelow(element, matches);
        // The tree below a sibling is needed for selectors such as :has(+ p a). For '+' the
        // siblings after the next one are proposed as well and fail when the match leads back.
        for (SelectorDocument::Element sibling = document.Next(element.index);
             sibling != SelectorDocument::None && document.Spend(); sibling = document.Next(sibling))
            if (matches(element.relative(sibling)) || AnyBelow(element.relative(sibling), matches))
                return true;
        return false;
    });
}

// Whether step × n + offset is `position` for some n ≥ 0.
bool NthMatches(const SimpleSelector &simple, long long position)
{
    // For 2n+1 position 3 leaves 2, which is 1 × 2, so n is 1 and it matches. For -n+3 position 2
    // leaves -1, so n is 1 and it matches; position 4 leaves 1, so n would be -1 and it fails.
    const long long difference = position - simple.offset;
    // Without this branch a plain :nth-child(5) would divide by zero below.
    if (simple.step == 0)
        return difference == 0;
    return difference % simple.step == 0 && difference / simple.step >= 0;
}

// The element's place among its siblings, from the first or from the last: among those of
// its name, or those `of S` lets count. Nothing when a hostile page has spent the steps.
std::optional<long long> PositionAmongSiblings(const SimpleSelector &simple, const SelectorElement &element,
                                               bool ofType, bool fromLast, const SelectorElement *anchor)
{
    const SelectorDocument &document = *element.document;
    const std::string_view name = document.Name(element.index);
    // The element itself is number one, and each sibling that counts adds one. The walk goes away
    // from the element, back for a place from the first and forward for one from the last.
    long long position = 1;
    for (SelectorDocument::Element sibling = fromLast ? document.Next(element.index)
                                                      : document.Previous(element.index);
         sibling != SelectorDocument::None;
         sibling = fromLast ? document.Next(sibling) : document.Previous(sibling)) {
        // A place cut short would be a wrong number, so nothing is returned and the callers take
        // that as no match.
        if (!document.Spend())
            return std::nullopt;
        if (ofType ? document.Name(sibling) == name
                   : simple.list.empty() || MatchesAny(simple.list, element.relative(sibling), anchor))
            ++position;
    }
    return position;
}

bool MatchesPosition(const SimpleSelector &simple, const SelectorElement &element,
                     const SelectorElement *anchor)
{
    using Kind = SimpleSelector::Kind;
    const bool ofType = simple.kind == Kind::NthOfType || simple.kind == Kind::NthLastOfType ||
                        simple.kind == Kind::OnlyOfType;
    // In :nth-child(2 of .a) the element must itself be an .a; the count of its siblings comes
    // after that.
    if (!simple.list.empty() && !MatchesAny(simple.list, element, anchor))
        return false;
    // An only child is first from both ends. An empty position does not equal 1, so spent steps
    // give no match.
    if (simple.kind == Kind::OnlyChild || simple.kind == Kind::OnlyOfType)
        return PositionAmongSiblings(simple, element, ofType, false, anchor) == 1 &&
               PositionAmongSiblings(simple, element, ofType, true, anchor) == 1;
    const bool fromLast = simple.kind == Kind::NthLastChild || simple.kind == Kind::NthLastOfType;
    const std::optional<long long> position =
        PositionAmongSiblings(simple, element, ofType, fromLast, anchor);
    return position && NthMatches(simple, *position);
}

bool MatchesSimple(const SimpleSelector &simple, const SelectorElement &element,
                   const SelectorElement *anchor)
{
    const SelectorDocument &document = *element.document;
    switch (simple.kind) {
    // The parser has lowered the name already, so just the document's side needs lowering.
    case SimpleSelector::Kind::Type:
        // In an HTML page SVG's and MathML's names match without ASCII case too.
        return simple.name == "*" || EqualsLowerAscii(document.Name(element.index), simple.name);
    case SimpleSelector::Kind::Id: {
        const std::optional<std::string_view> id = document.Attribute(element.index, "id");
        return id && SameName(*id, simple.name, document.Quirks());
    }
    case SimpleSelector::Kind::Class: {
        const std::optional<std::string_view> classes = document.Attribute(element.index, "class");
        return classes && ContainsWord(*classes, simple.name, document.Quirks());
    }
    case SimpleSelector::Kind::Attribute:
        return AttributeMatches(simple, element);
    case SimpleSelector::Kind::Root:
        // html is the element whose parent is reported as None.
        return document.Parent(element.index) == SelectorDocument::None;
    case SimpleSelector::Kind::Link:
        // The visited and active states belong to the element the match began at. relative()
        // clears both, so in "a:visited span" the link around the span counts as unvisited.
        return document.IsLink(element.index) && !element.visited;
    case SimpleSelector::Kind::AnyLink:
        return document.IsLink(element.index);
    case SimpleSelector::Kind::Visited:
        return document.IsLink(element.index) && element.visited;
    case SimpleSelector::Kind::Active:
        return element.active;
    case SimpleSelector::Kind::Is:
    case SimpleSelector::Kind::Where:
        // :is() and :where() differ in specificity, not in what they match.
        return MatchesAny(simple.list, element, anchor);
    case SimpleSelector::Kind::Not:
        return !MatchesAny(simple.list, element, anchor);
    case SimpleSelector::Kind::NthChild:
    case SimpleSelector::Kind::NthLastChild:
    case SimpleSelector::Kind::NthOfType:
    case SimpleSelector::Kind::NthLastOfType:
    case SimpleSelector::Kind::OnlyChild:
    case SimpleSelector::Kind::OnlyOfType:
        return MatchesPosition(simple, element, anchor);
    case SimpleSelector::Kind::ReadOnly:
        return !Editable(element);
    case SimpleSelector::Kind::ReadWrite:
        return Editable(element);
    case SimpleSelector::Kind::Defined:
        // A hyphen marks a custom element, and as no script runs none of them has been defined.
        return document.Name(element.index).find('-') == std::string_view::npos;
    case SimpleSelector::Kind::Lang:
        return InLanguage(element, simple.name);
    case SimpleSelector::Kind::Direction:
        return DirectionOf(element) == simple.name;
    case SimpleSelector::Kind::Has:
        // The element becomes the anchor for its own relative selectors. The outer anchor is not
        // handed on, which loses nothing because the parser refuses a :has() inside a :has().
        return HasMatch(simple.list, element);
    case SimpleSelector::Kind::Anchor:
        return anchor && element.index == anchor->index;
    case SimpleSelector::Kind::Checked:
        return Checked(element);
    case SimpleSelector::Kind::Disabled:
        return CanBeDisabled(element) && Disabled(element);
    case SimpleSelector::Kind::Enabled:
        return CanBeDisabled(element) && !Disabled(element);
    case SimpleSelector::Kind::Empty:
        // FirstChild() counts the added link, so the body is not :empty even on a blank page.
        return document.FirstChild(element.index) == SelectorDocument::None &&
               !document.HasText(element.index);
    case SimpleSelector::Kind::Required:
        return CanBeRequired(element) && document.Attribute(element.index, "required");
    case SimpleSelector::Kind::Optional:
        return CanBeRequired(element) && !document.Attribute(element.index, "required");
    case SimpleSelector::Kind::Default:
        return IsDefault(element);
    case SimpleSelector::Kind::Indeterminate:
        return Indeterminate(element);
    case SimpleSelector::Kind::PlaceholderShown:
        return PlaceholderShown(element);
    case SimpleSelector::Kind::Valid:
        // An unknown validity, or none at all, equals neither value, so such an element matches
        // neither :valid nor :invalid.
        return ValidityOf(element) == Validity::Valid;
    case SimpleSelector::Kind::Invalid:
        return ValidityOf(element) == Validity::Invalid;
    case SimpleSelector::Kind::Open:
        return IsHtmlElementNamed(element, {"details", "dialog"}) &&
               document.Attribute(element.index, "open");
    case SimpleSelector::Kind::PseudoElement:
    case SimpleSelector::Kind::Never:
        // These are parsed all the same, because one selector that cannot be read would make its
        // whole list invalid.
        return false;
    }
    return false;
}

// Right to left: the compound at `index` against `element`, then what it is combined with.
Outcome MatchesFrom(const ComplexSelector &selector, std::size_t index, const SelectorElement &element,
                    const SelectorElement *anchor)
{
    // Calls itself once for each compound further left, so this recursion is as deep as the
    // selector is long and does not grow with the depth of the tree.
    const CompoundSelector &compound = selector.compounds[index];
    for (const SimpleSelector &simple : compound.simples)
        if (!MatchesSimple(simple, element, anchor))
            return Outcome::FailsHere;
    // The leftmost compound has nothing to its left, so the whole selector has matched.
    if (index == 0)
        return Outcome::Matches;
    const SelectorDocument &document = *element.document;
    switch (compound.combinator) {
    case '>': {
        const SelectorDocument::Element parent = document.Parent(element.index);
        // Just html lacks a parent, and nothing above it could do better.
        if (parent == SelectorDocument::None)
            return Outcome::FailsCompletely;
        const Outcome outcome = MatchesFrom(selector, index - 1, element.relative(parent), anchor);
        // Siblings share this parent, so an earlier sibling would ask the same question again. The
        // other outcomes pass through as they are.
        return outcome == Outcome::FailsHere ? Outcome::FailsAllSiblings : outcome;
    }
    case ' ':
        for (SelectorDocument::Element ancestor = document.Parent(element.index);
             ancestor != SelectorDocument::None && document.Spend(); ancestor = document.Parent(ancestor)) {
            const Outcome outcome = MatchesFrom(selector, index - 1, element.relative(ancestor), anchor);
            // After a failure here or among siblings the next ancestor is worth a try; after a
            // complete one none is.
            if (outcome == Outcome::Matches || outcome == Outcome::FailsCompletely)
                return outcome;
        }
        // All the ancestors have been tried, and an element higher up has just some of these same
        // ones. Take "div div div a" with two divs around the a: the leftmost div runs out of
        // ancestors, and this result ends both loops further right at once.
        return Outcome::FailsCompletely;
    case '+': {
        const SelectorDocument::Element previous = document.Previous(element.index);
        // This is the first of its siblings, so there is no earlier one to try instead.
        if (previous == SelectorDocument::None)
            return Outcome::FailsAllSiblings;
        // The outcome passes unchanged: an earlier sibling has a different one before it, so a
        // plain failure here still leaves that one a chance.
        return MatchesFrom(selector, index - 1, element.relative(previous), anchor);
    }
    case '~':
        for (SelectorDocument::Element sibling = document.Previous(element.index);
             sibling != SelectorDocument::None && document.Spend(); sibling = document.Previous(sibling)) {
            const Outcome outcome = MatchesFrom(selector, index - 1, element.relative(sibling), anchor);
            // A failure for all siblings, found further left, covers the siblings this loop has
            // still to try, so it ends the loop as a match does.
            if (outcome != Outcome::FailsHere)
                return outcome;
        }
        // An earlier sibling has fewer siblings before it, all of them tried here already.
        return Outcome::FailsAllSiblings;
    default:
        return Outcome::FailsCompletely;
    }
}

Specificity HighestOf(const std::vector<ComplexSelector> &list)
{
    // An empty list leaves this starting value, so it adds nothing to a specificity.
    Specificity highest;
    for (const ComplexSelector &selector : list)
        highest = std::max(highest, selector.specificity);
    return highest;
}

// A recursive descent over one cursor. A reader that fails returns nothing and leaves the cursor
// where it stopped; list() is the place that goes back and carries on, and just when it is
// forgiving. Read copied() and written() after the outermost list() has returned, as both fill up
// while it runs.
class SelectorParser {
public:
    // How much the '&' selectors parsed so far copied of the parent list.
    std::size_t copied() const { return m_copied; }
    // The outermost list's selectors as written.
    std::vector<std::string> &written() { return m_written; }

    SelectorParser(std::string_view text, const SelectorList *parent)
        : m_text(text)
        , m_parent(parent)
    {}

    // Reads up to the end of the text or to a ')', which it leaves for the caller to check and
    // step over. `depth` is 0 for the outermost list and one more inside each bracketed list.
    std::optional<std::vector<ComplexSelector>> list(bool forgiving, int depth)
    {
        std::vector<ComplexSelector> selectors;
        while (true) {
            const std::size_t start = m_position;
            std::optional<ComplexSelector> selector = complex(depth);
            skipWhitespace();
            if (selector && (atEnd() || peek() == ',' || peek() == ')')) {
                selectors.push_back(std::move(*selector));
                // Added in step with the outermost selectors, so that MatchingText() can use one
                // index for both.
                if (depth == 0)
                    m_written.emplace_back(Trimmed(m_text.substr(start, m_position - start)));
            } else {
                if (!forgiving)
                    return std::nullopt;
                // The failed reading may have stopped inside a nested bracket, so skipping has to
                // begin again at the entry's start. In :is(a, :nonsense, b) the middle entry is
                // dropped, and a and b stay.
                m_position = start;
                skipArgument();
            }
            if (atEnd() || peek() == ')')
                break;
            ++m_position; // ','
        }
        if (!forgiving && selectors.empty())
            return std::nullopt;
        // A forgiving list may come back empty. It is then valid and matches nothing.
        return selectors;
    }

    bool atEnd() const { return m_position >= m_text.size(); }

private:
    // The argument of :has(): selectors that may start with a combinator, each read as the
    // anchor, the combinator (a descendant's by default) and the rest. One that cannot be
    // read makes the whole :has() invalid, and :has() may not hold :has().
    std::optional<std::vector<ComplexSelector>> relativeList(int depth)
    {
        std::vector<ComplexSelector> relatives;
        while (true) {
            skipWhitespace();
            char leading = ' ';
            if (!atEnd() && (peek() == '>' || peek() == '+' || peek() == '~')) {
                // Taken here because complex() refuses a leading combinator at this depth.
                leading = peek();
                ++m_position;
            }
            std::optional<ComplexSelector> selector = complex(depth);
            skipWhitespace();
            // Unlike in list(), the end of the text will not do: the ')' must be there.
            if (!selector || atEnd() || (peek() != ',' && peek() != ')'))
                return std::nullopt;
            SimpleSelector anchorSimple;
            anchorSimple.kind = SimpleSelector::Kind::Anchor;
            CompoundSelector anchor;
            anchor.simples.push_back(std::move(anchorSimple));
            // :has(> img) becomes two compounds, the anchor and an img joined to it by '>'. The
            // combinator must be set before the insertion, while the img is still at the front.
            // The specificity has been summed already, and an anchor would add none.
            selector->compounds.front().combinator = leading;
            selector->compounds.insert(selector->compounds.begin(), std::move(anchor));
            relatives.push_back(std::move(*selector));
            if (peek() == ')')
                return relatives;
            ++m_position; // ','
        }
    }

    char peek() const { return m_text[m_position]; }
    // Gives '\0' past the end, so looking ahead needs no test of the bounds. peek() has no such
    // guard, and its callers check atEnd() first.
    char at(std::size_t position) const { return position < m_text.size() ? m_text[position] : '\0'; }

    void skipWhitespace()
    {
        while (!atEnd() && IsAsciiWhitespace(peek()))
            ++m_position;
    }

    // Past one entry of a forgiving list, to its ',' or the list's ')'.
    void skipArgument()
    {
        CssTokenizer tokens(m_text);
        tokens.Seek(m_position);
        for (CssToken token = tokens.Next(); token.type != CssTokenType::End; token = tokens.Next()) {
            if (token.type == CssTokenType::Comma || token.type == CssTokenType::CloseParen) {
                m_position = token.begin;
                return;
            }
            // Jumps past a nested bracket, whose commas do not end the entry: in :is(x:nope(a, b),
            // c) the first entry ends at the second comma. The position is held to the end of the
            // text for a bracket that is not closed.
            if (OpensCssBlock(token))
                tokens.Seek(std::min(CssBlockClose(m_text, token.begin) + 1, m_text.size()));
        }
        m_position = m_text.size();
    }

    bool startsName(std::size_t position) const
    {
        const char c = at(position);
        // A hyphen needs a name character or an escape after it: "-a" starts a name, "-1" does
        // not.
        if (c == '-')
            return (IsCssNameChar(at(position + 1)) && !IsAsciiDigit(at(position + 1))) ||
                   at(position + 1) == '\\';
        return (IsCssNameChar(c) && !IsAsciiDigit(c)) || c == '\\';
    }

    // An identifier with its escapes resolved.
    std::string name()
    {
        // Stops at the first character that is neither part of a name nor an escape. The result
        // can be empty, so callers test startsName() first.
        std::string result;
        while (!atEnd()) {
            const char c = peek();
            if (IsCssNameChar(c)) {
                result += c;
                ++m_position;
            } else if (StartsCssEscape(m_text, m_position)) {
                m_position = AppendCssEscape(m_text, m_position, result);
            } else {
                break;
            }
        }
        return result;
    }

    // The one name :lang() and :dir() take, as Chromium reads them: no strings, no lists. A
    // direction other than ltr and rtl is valid and matches nothing.
    bool languageOrDirection(SimpleSelector &simple, std::string_view pseudoName)
    {
        skipWhitespace();
        if (!startsName(m_position))
            return false;
        // Lowered because InLanguage() and DirectionOf() compare it with lowered text.
        const std::string value = LowerAscii(name());
        skipWhitespace();
        // A comma stands here in :lang(en, fr), which makes that selector invalid.
        if (atEnd() || peek() != ')')
            return false;
        ++m_position;
        simple.name = value;
        simple.kind = pseudoName == "lang" ? SimpleSelector::Kind::Lang : SimpleSelector::Kind::Direction;
        return true;
    }

    std::optional<std::string> quotedOrName()
    {
        skipWhitespace();
        if (atEnd())
            return std::nullopt;
        const char quote = peek();
        if (quote == '"' || quote == '\'') {
            // The tokenizer gets the whole text and a place to start, so the positions in its
            // tokens can be used for the cursor as they are.
            CssTokenizer tokens(m_text);
            tokens.Seek(m_position);
            CssToken string = tokens.Next();
            m_position = string.end;
            if (string.type != CssTokenType::String)
                return std::nullopt; // cut by a line break
            return std::move(string.value);
        }
        // An unquoted value must be a name: [width=10] is invalid where [width="10"] can be read.
        if (!startsName(m_position) && !IsAsciiDigit(quote))
            return std::nullopt;
        if (IsAsciiDigit(quote))
            return std::nullopt;
        return name();
    }

    // Reads compounds up to the end, a ',' or a ')'. A compound stores the combinator on its left,
    // which is the one matching needs as it moves leftwards; the first one has 0.
    std::optional<ComplexSelector> complex(int depth)
    {
        ComplexSelector selector;
        skipWhitespace();
        char combinator = 0;
        char leading = ' ';
        if (!atEnd() && (peek() == '>' || peek() == '+' || peek() == '~')) {
            // A selector such as "> li" has something to relate to just in the outermost list of a
            // nested rule. :has() takes such a combinator off before it calls here.
            if (!m_parent || depth > 0)
                return std::nullopt;
            leading = peek();
            ++m_position;
            skipWhitespace();
        }
        bool nests = false;
        while (true) {
            std::optional<CompoundSelector> compound = this->compound(depth, nests);
            if (!compound)
                return std::nullopt;
            compound->combinator = selector.compounds.empty() ? 0 : combinator;
            selector.compounds.push_back(std::move(*compound));
            // Whitespace is a combinator just when no other follows: in "a > b" the spaces around
            // '>' are skipped, in "a b" the space means a descendant.
            const std::size_t before = m_position;
            skipWhitespace();
            if (atEnd() || peek() == ',' || peek() == ')')
                break;
            if (peek() == '>' || peek() == '+' || peek() == '~') {
                combinator = peek();
                ++m_position;
                skipWhitespace();
            } else if (m_position > before) {
                combinator = ' ';
            } else {
                // Something that compound() could not read is stuck to the one before it, as in
                // "a!".
                return std::nullopt;
            }
        }
        // A nested selector without '&' is relative to its parent, as a descendant unless it
        // starts with a combinator; inside :is() and the like '&' still names the parent.
        if (m_parent && !nests && depth == 0) {
            // In a rule for "ul", "li" is read as ":is(ul) li" and "> li" as ":is(ul) > li".
            CompoundSelector parent;
            parent.simples.push_back(parentSelector());
            selector.compounds.front().combinator = leading;
            selector.compounds.insert(selector.compounds.begin(), std::move(parent));
        }
        // Summed after the parent has been put in front, so that the parent counts. "ul.menu li"
        // gives {0, 1, 2}.
        for (const CompoundSelector &compound : selector.compounds)
            for (const SimpleSelector &simple : compound.simples)
                selector.specificity = selector.specificity + SpecificityOf(simple);
        return selector;
    }

    SimpleSelector parentSelector()
    {
        // Must not be called without a parent. The weight is added for each copy made, even if the
        // selector around it is dropped later, and Parse() checks the sum.
        m_copied += m_parent->Weight();
        SimpleSelector simple;
        // Going in as :is() gives '&' the highest specificity of the parent list: under "#a, b" it
        // counts as {1, 0, 0} even for an element that matched by b.
        simple.kind = SimpleSelector::Kind::Is;
        simple.list = m_parent->Selectors();
        return simple;
    }

    // Works on one simple selector whose list is complete, since :is(), :not() and :has() weigh as
    // much as the heaviest selector inside them.
    static Specificity SpecificityOf(const SimpleSelector &simple)
    {
        switch (simple.kind) {
        case SimpleSelector::Kind::Type:
            return simple.name == "*" ? Specificity{} : Specificity{0, 0, 1};
        case SimpleSelector::Kind::Id:
            return {1, 0, 0};
        case SimpleSelector::Kind::Is:
            return HighestOf(simple.list);
        case SimpleSelector::Kind::Where:
        case SimpleSelector::Kind::Anchor:
            // :where() exists to add nothing, and the anchor is no part of what was written.
            return {};
        case SimpleSelector::Kind::Has:
            return HighestOf(simple.list);
        case SimpleSelector::Kind::Not:
            return HighestOf(simple.list);
        case SimpleSelector::Kind::NthChild:
        case SimpleSelector::Kind::NthLastChild:
            // A pseudo-class itself, plus the heaviest selector in its list: ":nth-child(2 of #a,
            // b)" gives {1, 1, 0}.
            return Specificity{0, 1, 0} + HighestOf(simple.list);
        case SimpleSelector::Kind::PseudoElement:
            return {0, 0, 1};
        default:
            // Classes, attributes and the remaining pseudo-classes, with those that never match
            // among them.
            return {0, 1, 0};
        }
    }

    // Reads one run of simple selectors with no space between them. A type can stand just at the
    // front, so it is read before the loop. Sets `nests` when it meets an '&' and otherwise leaves
    // it as it was, so one '&' anywhere in the complex selector is enough.
    std::optional<CompoundSelector> compound(int depth, bool &nests)
    {
        CompoundSelector compound;
        if (!atEnd() && (peek() == '*' || startsName(m_position))) {
            SimpleSelector type;
            type.kind = SimpleSelector::Kind::Type;
            if (peek() == '*') {
                ++m_position;
                type.name = "*";
            } else {
                type.name = LowerAscii(name());
            }
            // The name read so far was the prefix and is replaced: "svg|a" keeps just "a".
            if (!atEnd() && peek() == '|' && at(m_position + 1) != '=') {
                ++m_position; // a namespace prefix: HTML elements are in every default one
                if (!atEnd() && peek() == '*') {
                    ++m_position;
                    type.name = "*";
                } else if (startsName(m_position)) {
                    type.name = LowerAscii(name());
                } else {
                    return std::nullopt;
                }
            }
            compound.simples.push_back(std::move(type));
        }
        // Shared by the pseudo() calls of this compound, so that a later one knows a
        // pseudo-element came before it.
        bool pseudoElement = false;
        while (!atEnd()) {
            const char c = peek();
            if (c == '&') {
                ++m_position;
                if (!m_parent) {
                    SimpleSelector root;
                    // With no rule around it, '&' stands for the root element.
                    root.kind = SimpleSelector::Kind::Root;
                    compound.simples.push_back(std::move(root));
                } else {
                    compound.simples.push_back(parentSelector());
                }
                nests = true;
            } else if (c == '#' || c == '.') {
                ++m_position;
                if (!startsName(m_position) && !(c == '#' && IsCssNameChar(at(m_position))))
                    return std::nullopt;
                SimpleSelector simple;
                simple.kind = c == '#' ? SimpleSelector::Kind::Id : SimpleSelector::Kind::Class;
                simple.name = name();
                compound.simples.push_back(std::move(simple));
            } else if (c == '[') {
                std::optional<SimpleSelector> simple = attribute();
                if (!simple)
                    return std::nullopt;
                compound.simples.push_back(std::move(*simple));
            } else if (c == ':') {
                std::optional<SimpleSelector> simple = pseudo(depth, pseudoElement);
                if (!simple)
                    return std::nullopt;
                compound.simples.push_back(std::move(*simple));
            } else {
                break;
            }
        }
        // Nothing was read, as between two commas or after a combinator at the end, "a >".
        if (compound.simples.empty())
            return std::nullopt;
        return compound;
    }

    // Starts at the '[' and leaves the cursor after the ']'.
    std::optional<SimpleSelector> attribute()
    {
        ++m_position;
        skipWhitespace();
        if (!startsName(m_position))
            return std::nullopt;
        SimpleSelector simple;
        simple.kind = SimpleSelector::Kind::Attribute;
        // Lowered because the document looks attributes up by a lower-case name.
        simple.name = LowerAscii(name());
        skipWhitespace();
        simple.operation = 0;
        if (!atEnd() && peek() != ']') {
            const char c = peek();
            if (c == '=') {
                simple.operation = '=';
                ++m_position;
            } else if ((c == '~' || c == '|' || c == '^' || c == '$' || c == '*') &&
                       at(m_position + 1) == '=') {
                // A two-character operator is kept as its first character, "~=" as '~', which is
                // what AttributeMatches() switches on.
                simple.operation = c;
                m_position += 2;
            } else {
                return std::nullopt;
            }
            std::optional<std::string> value = quotedOrName();
            if (!value)
                return std::nullopt;
            simple.value = std::move(*value);
            skipWhitespace();
            // The letter may follow a quoted value directly. After an unquoted one it needs a
            // space, or it would have been read as part of the value.
            if (!atEnd() && (peek() == 'i' || peek() == 'I' || peek() == 's' || peek() == 'S')) {
                simple.valueCase = peek() == 'i' || peek() == 'I' ? SimpleSelector::ValueCase::Ignore
                                                                  : SimpleSelector::ValueCase::Keep;
                ++m_position;
                skipWhitespace();
            }
        }
        if (atEnd() || peek() != ']')
            return std::nullopt;
        ++m_position;
        return simple;
    }

    // Starts at the ':' and leaves the cursor after the name or its closing bracket. An unknown
    // name gives nothing, which makes the selector around it invalid.
    std::optional<SimpleSelector> pseudo(int depth, bool &pseudoElement)
    {
        ++m_position;
        const bool element = !atEnd() && peek() == ':';
        if (element)
            ++m_position;
        if (!startsName(m_position))
            return std::nullopt;
        const std::string pseudoName = LowerAscii(name());
        const bool function = !atEnd() && peek() == '(';
        SimpleSelector simple;
        // These four are pseudo-elements even with a single colon; any other name needs two.
        if (element ||
            (!function && IsOneOf(pseudoName, std::array<std::string_view, 4>{"before", "after", "first-line",
                                                                              "first-letter"}))) {
            // An unlisted name with the -webkit- prefix is accepted so that the rest of its list
            // is not lost over it. It matches no element either way.
            if (!IsOneOf(pseudoName, PseudoElements) && !pseudoName.starts_with("-webkit-"))
                return std::nullopt;
            if (function && !skipFunction())
                return std::nullopt;
            pseudoElement = true;
            simple.kind = SimpleSelector::Kind::PseudoElement;
            return simple;
        }
        // After a pseudo-element "::before:hover" can be read, while "::before:first-child" is
        // invalid.
        if (pseudoElement && !IsOneOf(pseudoName, std::array<std::string_view, 2>{"hover", "focus"}))
            return std::nullopt;
        if (function) {
            ++m_position;
            if (pseudoName == "is" || pseudoName == "where" || pseudoName == "-webkit-any" ||
                pseudoName == "not") {
                // Limits nesting such as :is(:is(:is(…))), whose reading, and later matching,
                // takes a few calls on the stack for each level.
                if (depth >= MaximumDepth)
                    return std::nullopt;
                // One selector that cannot be read spoils the whole :not(), while in the others it
                // is dropped alone.
                const bool forgiving = pseudoName != "not";
                std::optional<std::vector<ComplexSelector>> list = this->list(forgiving, depth + 1);
                // list() stops at the ')' or at the end of the text, and the end means that the
                // bracket was not closed.
                if (!list || atEnd() || peek() != ')')
                    return std::nullopt;
                ++m_position;
                simple.kind = pseudoName == "not"     ? SimpleSelector::Kind::Not
                              : pseudoName == "where" ? SimpleSelector::Kind::Where
                                                      : SimpleSelector::Kind::Is;
                simple.list = std::move(*list);
                return simple;
            }
            if (const std::optional<SimpleSelector::Kind> kind = KindNamed(pseudoName, NthKinds)) {
                simple.kind = *kind;
                // The two of-type kinds take no `of S`.
                const bool filtered =
                    *kind == SimpleSelector::Kind::NthChild || *kind == SimpleSelector::Kind::NthLastChild;
                if (!nth(simple, filtered, depth))
                    return std::nullopt;
                return simple;
            }
            if (pseudoName == "has") {
                if (depth >= MaximumDepth || m_inHas)
                    return std::nullopt;
                m_inHas = true;
                std::optional<std::vector<ComplexSelector>> relatives = relativeList(depth + 1);
                // Cleared before the result is looked at: after a failed :has() a forgiving list
                // goes on, and the next :has() in it must not be refused.
                m_inHas = false;
                if (!relatives || atEnd() || peek() != ')')
                    return std::nullopt;
                ++m_position;
                simple.kind = SimpleSelector::Kind::Has;
                simple.list = std::move(*relatives);
                return simple;
            }
            if (pseudoName == "lang" || pseudoName == "dir") {
                if (!languageOrDirection(simple, pseudoName))
                    return std::nullopt;
                return simple;
            }
            if (!IsOneOf(pseudoName, NeverPseudoFunctions))
                return std::nullopt;
            // Back to the '(' stepped over above, where skipFunction() has to start.
            --m_position;
            if (!skipFunction())
                return std::nullopt;
            simple.kind = SimpleSelector::Kind::Never;
            return simple;
        }
        // :first-child and its like keep the step and offset of a new SimpleSelector, and a name
        // found in the second table keeps its kind. Changing those defaults changes what these
        // selectors match.
        if (const std::optional<SimpleSelector::Kind> kind = KindNamed(pseudoName, PseudoClassKinds))
            simple.kind = *kind;
        else if (!IsOneOf(pseudoName, NeverPseudoClasses))
            return std::nullopt;
        return simple;
    }

    // Digits at the position, held within what any page's siblings could reach.
    std::optional<int> digits()
    {
        if (atEnd() || !IsAsciiDigit(peek()))
            return std::nullopt;
        long long number = 0;
        // Reads all the digits but holds the number at 1,000,000,000 after each one, so neither
        // the sum here nor the int with either sign can overflow.
        for (; !atEnd() && IsAsciiDigit(peek()); ++m_position)
            number = std::min(number * 10 + (peek() - '0'), 1'000'000'000LL);
        return static_cast<int>(number);
    }

    // From after '(': An+B ("odd", "-n+3", "2n + 1", "5"), for the first two kinds an
    // `of S`, and the ')'; false when the argument is none of these.
    bool nth(SimpleSelector &simple, bool filtered, int depth)
    {
        skipWhitespace();
        const std::size_t start = m_position;
        // Stops at digits and hyphens, so "odd" and "even" are read whole, while "n-1" gives just
        // "n" and is read again as An+B.
        while (!atEnd() && IsCssNameChar(peek()) && !IsAsciiDigit(peek()) && peek() != '-')
            ++m_position;
        const std::string_view keyword = m_text.substr(start, m_position - start);
        if (EqualsLowerAscii(keyword, "odd") || EqualsLowerAscii(keyword, "even")) {
            // "odd" is 2n+1 and "even" is 2n+0.
            simple.step = 2;
            simple.offset = EqualsLowerAscii(keyword, "odd") ? 1 : 0;
        } else {
            m_position = start;
            if (!anPlusB(simple))
                return false;
        }
        const std::size_t beforeSpace = m_position;
        skipWhitespace();
        // "of" needs a space before it. That is why anPlusB() puts the cursor back in front of a
        // space it did not use.
        if (filtered && m_position > beforeSpace && EqualsLowerAscii(m_text.substr(m_position, 2), "of") &&
            IsAsciiWhitespace(at(m_position + 2))) {
            if (depth >= MaximumDepth)
                return false;
            m_position += 2;
            // This list is not forgiving: one selector in it that cannot be read makes the whole
            // :nth-child() invalid.
            std::optional<std::vector<ComplexSelector>> list = this->list(false, depth + 1);
            if (!list)
                return false;
            simple.list = std::move(*list);
        }
        if (atEnd() || peek() != ')')
            return false;
        ++m_position;
        return true;
    }

    // [+|-][digits]n [+|- digits], or [+|-]digits; no space inside "-2n" or after a lone sign.
    bool anPlusB(SimpleSelector &simple)
    {
        int sign = 1;
        if (!atEnd() && (peek() == '+' || peek() == '-')) {
            sign = peek() == '-' ? -1 : 1;
            ++m_position;
        }
        const std::optional<int> number = digits();
        // Without an n the number is the offset and the step is zero, so "5" stands for the fifth
        // place alone.
        if (atEnd() || (peek() != 'n' && peek() != 'N')) {
            if (!number)
                return false;
            simple.step = 0;
            simple.offset = sign * *number;
            return true;
        }
        ++m_position;
        // A missing number means one: "-n+3" gets step -1 and then offset 3, which holds for
        // places 1 to 3.
        simple.step = sign * number.value_or(1);
        simple.offset = 0;
        // "2nx" is no An+B, but a hyphen may follow directly, as in "n-1".
        if (!atEnd() && IsCssNameChar(peek()) && peek() != '-')
            return false;
        const std::size_t afterN = m_position;
        skipWhitespace();
        if (atEnd() || (peek() != '+' && peek() != '-')) {
            // Gives the skipped space back, as nth() looks for it before "of".
            m_position = afterN;
            return true;
        }
        const int offsetSign = peek() == '-' ? -1 : 1;
        ++m_position;
        // Spaces may stand on both sides of the inner sign: "2n + 1" gives step 2 and offset 1. A
        // sign with no digits after it, "2n +", is invalid.
        skipWhitespace();
        const std::optional<int> offset = digits();
        if (!offset)
            return false;
        simple.offset = offsetSign * *offset;
        return true;
    }

    // From '(': past the matching ')'; false when the text ends first.
    bool skipFunction()
    {
        // A position at or past the end of the text means that no matching bracket was found; the
        // cursor is held to the end in that case.
        const std::size_t close = CssBlockClose(m_text, m_position);
        m_position = std::min(close + 1, m_text.size());
        return close < m_text.size();
    }

    // Counts nested :is(), :where(), :not(), :has() and `of S` lists together.
    static constexpr int MaximumDepth = 32;

    // A view: Parse() keeps the text alive until the parser is done, and what the parser hands out
    // holds copies.
    std::string_view m_text;
    std::vector<std::string> m_written;
    // Grows with each parentSelector() call and is not lowered when a selector is dropped.
    std::size_t m_copied = 0;
    std::size_t m_position = 0;
    // Null for a rule that is not nested; read while parsing, so the parent list must live that
    // long.
    const SelectorList *m_parent;
    // True while the argument of a :has() is read, through any brackets inside it. In
    // :has(:is(:has(a))) the inner :has() is refused, and the forgiving :is() drops it and stays
    // empty.
    bool m_inHas = false;
};

} // namespace

std::optional<SelectorList> SelectorList::Parse(std::string_view text, const SelectorList *parent)
{
    // Must outlive the parser, which keeps a view of it.
    const std::string clean = WithoutComments(text);
    SelectorParser parser(Trimmed(clean), parent);
    std::optional<std::vector<ComplexSelector>> selectors = parser.list(false, 0);
    // The outermost list also stops at a ')' that nothing opened, which leaves text over and makes
    // the list invalid.
    if (!selectors || !parser.atEnd())
        return std::nullopt;
    // Each '&' copies its parent list: nested rules of many '&' each would otherwise grow
    // exponentially with their depth. A list past the limit is dropped as invalid.
    constexpr std::size_t HeaviestList = 4096;
    // A list of 40 characters that names a parent of weight 300 three times weighs 940. A list
    // inside it that names it twice starts from 1880, so a few more levels reach the limit.
    const std::size_t weight = clean.size() + parser.copied();
    if (weight > HeaviestList)
        return std::nullopt;
    SelectorList list;
    list.m_selectors = std::move(*selectors);
    // Kept so that lists nested in this one can add it for each copy they make.
    list.m_weight = weight;
    list.m_written = std::move(parser.written());
    list.m_nested = parent != nullptr;
    return list;
}

std::optional<std::string_view> SelectorList::MatchingText(const SelectorElement &element) const
{
    std::optional<std::string_view> text;
    std::optional<Specificity> highest;
    for (std::size_t index = 0; index < m_selectors.size(); ++index) {
        const ComplexSelector &selector = m_selectors[index];
        // The specificity is compared first because it is cheap: a selector that could not beat
        // the best so far is not matched at all. It must be strictly higher, so the first written
        // wins a tie.
        if ((!highest || selector.specificity > *highest) &&
            Matches(selector, selector.compounds.size() - 1, element, nullptr)) {
            highest = selector.specificity;
            // The view points into this list and holds while the list lives unchanged.
            text = m_written[index];
        }
    }
    return text;
}

// The same search as MatchingText() without the text. For "a, #top" and a link whose id is top it
// gives {1, 0, 0}, and nothing when no selector matches.
std::optional<Specificity> SelectorList::Match(const SelectorElement &element) const
{
    std::optional<Specificity> highest;
    for (const ComplexSelector &selector : m_selectors)
        if ((!highest || selector.specificity > *highest) &&
            Matches(selector, selector.compounds.size() - 1, element, nullptr))
            highest = selector.specificity;
    return highest;
}
