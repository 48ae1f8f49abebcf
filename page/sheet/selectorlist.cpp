/*
 * Parses selector lists and matches them against the elements of a SelectorDocument.
 * SelectorList::Parse has SelectorParser turn the text into complex selectors, each a
 * left-to-right run of compounds with its specificity worked out in advance. Match and
 * MatchingText then start at the last compound and let MatchesFrom walk up or back through the
 * tree towards the first. Simple selectors that hold lists, such as :is() and :has(), lead back
 * into the same matcher. The longer walks draw on one budget kept by the document, through Spend,
 * and stop early once it is used up.
 */
#include "sheet/selectorlist.h"

#include "syntax/csstokenizer.h"
#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <array>

namespace {

// Ties a pseudo-class name to the kind that tests it. The parser lowers a name's case before
// looking it up, so names are kept here in lower case and without the colon.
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

// Looks through the table for an exact match. Finding nothing is no error yet: pseudo() goes on to
// its other tables.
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

// Equal names, or in quirks mode names equal but for ASCII case.
bool SameName(std::string_view written, std::string_view wanted, bool quirks)
{
    // The sizes are compared first, so two strings are lowered only when they could be equal.
    return quirks ? written.size() == wanted.size() && LowerAscii(written) == LowerAscii(wanted)
                  : written == wanted;
}

// Splits the words on each call and compares them one at a time, so the order of classes in the
// attribute and repeated ones make no difference.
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
    // The count in the type has to follow the list: with too few entries the array would end in
    // empty names, and with too many it would not compile.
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

// Finds the attribute first and only then looks at its value, so an absent attribute matches no
// operation, not even one that compares with an empty string.
bool AttributeMatches(const SimpleSelector &simple, const SelectorElement &element)
{
    const std::optional<std::string_view> found = element.document->Attribute(element.index, simple.name);
    if (!found)
        return false;
    // The `i` flag ignores case for any attribute and `s` keeps it. Without a flag the attribute's
    // name decides: [type=TEXT] matches type="text", while [title=A] does not match title="a".
    const bool ignoreCase =
        simple.valueCase == SimpleSelector::ValueCase::Ignore ||
        (simple.valueCase == SimpleSelector::ValueCase::AsHtml && HtmlComparesWithoutCase(simple.name));
    const std::string value = ignoreCase ? LowerAscii(*found) : std::string(*found);
    const std::string wanted = ignoreCase ? LowerAscii(simple.value) : simple.value;
    switch (simple.operation) {
    // No operation asks only whether the attribute is there, as in [href].
    case 0:
        return true;
    case '=':
        return value == wanted;
    // An empty word, or one with whitespace in it, could never be one of the value's words. Case
    // was settled above, so ContainsWord is called without its quirks argument.
    case '~':
        return !wanted.empty() && wanted.find_first_of(" \t\n\r\f") == std::string::npos &&
               ContainsWord(value, wanted);
    // "en" matches the values "en" and "en-GB" but not "english", because the '-' is part of the
    // prefix tested.
    case '|':
        return value == wanted || value.starts_with(wanted + "-");
    // An empty string starts, ends and lies within every value, so this and the next two
    // operations refuse it; without that, [href^=""] would match every href.
    case '^':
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

// Declared ahead because matching is mutually recursive: MatchesFrom tests simple selectors, and
// those with lists come back here through Matches and MatchesAny.
Outcome MatchesFrom(const ComplexSelector &selector, std::size_t index, const SelectorElement &element,
                    const SelectorElement *anchor);

// Reduces the outcome to yes or no for callers that do not search further. `index` is the compound
// to start from, and `anchor` is the element :has() was asked about, or null outside :has().
bool Matches(const ComplexSelector &selector, std::size_t index, const SelectorElement &element,
             const SelectorElement *anchor)
{
    return MatchesFrom(selector, index, element, anchor) == Outcome::Matches;
}

// An empty list matches nothing, which is what an :is() comes to when all its entries were
// dropped. Starting at compounds.size() - 1 relies on the parser never returning a selector
// without compounds.
bool MatchesAny(const std::vector<ComplexSelector> &list, const SelectorElement &element,
                const SelectorElement *anchor)
{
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
    // An attribute whose value decides nothing does not end the search; the walk goes on to the
    // parent. The callback therefore has to return an optional, and a decided false still counts
    // as an answer.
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
    // The callback accepts every value, so the nearest lang ends the search even when it is empty,
    // and an empty one then matches no range.
    const std::optional<std::string> tag = Nearest(element, "lang", [](std::string_view value) {
        return std::optional<std::string>(LowerAscii(value));
    });
    // The parser has lowered the range already. If the tag starts with the range without being
    // equal to it, it is longer, so the character at range.size() exists: "en" takes "en-gb" but
    // not "eng".
    return tag && !tag->empty() &&
           (*tag == range || (tag->starts_with(range) && (*tag)[range.size()] == '-'));
}

// "ltr" or "rtl", from the nearest dir that says which; dir=auto, which looks at the text,
// is taken as left to right, as almost all text is.
std::string_view DirectionOf(const SelectorElement &element)
{
    const std::optional<std::string_view> direction =
        Nearest(element, "dir", [](std::string_view value) -> std::optional<std::string_view> {
            // The answers are string literals and not views of this local string, so they stay
            // valid after the callback returns.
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
    // An attribute without a value arrives as an empty string and means yes.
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

// The names are given in lower case, as Name() returns them for HTML's own elements. The namespace
// test keeps an SVG or MathML element of the same name from counting.
bool IsHtmlElementNamed(const SelectorElement &element, std::initializer_list<std::string_view> names)
{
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

// Says yes to any element with a disabled attribute, whether or not it can be disabled, so callers
// ask CanBeDisabled as well.
bool Disabled(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    if (document.Attribute(element.index, "disabled"))
        return true;
    const SelectorDocument::Element parent = document.Parent(element.index);
    // Only the parent is looked at, so an option in a disabled select is not itself disabled.
    if (IsHtmlElementNamed(element, {"option"}))
        return parent != SelectorDocument::None &&
               IsHtmlElementNamed(element.relative(parent), {"optgroup"}) &&
               document.Attribute(parent, "disabled");
    if (IsHtmlElementNamed(element, {"optgroup"}))
        return false;
    // A disabled fieldset disables what it holds, except what is in its first legend.
    for (SelectorDocument::Element child = element.index, at = parent; at != SelectorDocument::None;
         child = at, at = document.Parent(at)) {
        if (!IsHtmlElementNamed(element.relative(at), {"fieldset"}) || !document.Attribute(at, "disabled"))
            continue;
        // The legend need not be the first child, only the first legend among the children. With
        // <legend><input></legend><input> in a disabled fieldset, the first input is reached
        // through the legend and stays enabled, while the second is disabled.
        SelectorDocument::Element firstLegend = document.FirstChild(at);
        while (firstLegend != SelectorDocument::None &&
               !IsHtmlElementNamed(element.relative(firstLegend), {"legend"}))
            firstLegend = document.Next(firstLegend);
        // Being in the legend only escapes this fieldset; the loop goes on, since one further out
        // may be disabled too. Without a legend firstLegend is None, which child never is, so the
        // element is disabled.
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
    // The root itself is not visited. Callers that need to know which element was found store it
    // from inside `visit`, as the result only says that the walk was stopped.
    for (SelectorDocument::Element at = document.FirstChild(root.index); at != SelectorDocument::None;) {
        // A used-up budget looks the same to the caller as a walk that found nothing.
        if (!document.Spend())
            return false;
        if (visit(root.relative(at)))
            return true;
        // Children come before siblings, which is what gives document order.
        if (document.FirstChild(at) != SelectorDocument::None) {
            at = document.FirstChild(at);
            continue;
        }
        // Climbs from a finished subtree to the nearest element that still has a sibling after it.
        // The root is tested first, because its own next sibling lies outside the walk.
        while (at != root.index && document.Next(at) == SelectorDocument::None)
            at = document.Parent(at);
        // Being back at the root means that everything below it has been seen.
        at = at == root.index ? SelectorDocument::None : document.Next(at);
    }
    return false;
}

// The select an option belongs to, directly or through an optgroup.
SelectorDocument::Element SelectOf(const SelectorElement &option)
{
    // Steps over a single optgroup at most; an option anywhere else has no select and gets None.
    const SelectorDocument &document = *option.document;
    SelectorDocument::Element parent = document.Parent(option.index);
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
    // Reads leading digits and ignores the rest: "4px" gives 4, and a missing or wordy value gives
    // 0. Holding the value at 1000 keeps a long run of digits from overflowing, and only "more
    // than 1" matters.
    const auto number = [](std::optional<std::string_view> text) {
        long long value = 0;
        for (const char c : Trimmed(text.value_or("")))
            if (IsAsciiDigit(c))
                value = std::min(value * 10 + (c - '0'), 1000LL);
            else
                break;
        return value;
    };
    // In a list box, or without a select around it, each option stands for itself, so several can
    // be selected at once.
    if (select == SelectorDocument::None || document.Attribute(select, "multiple") ||
        number(document.Attribute(select, "size")) > 1)
        return document.Attribute(option.index, "selected").has_value();
    SelectorDocument::Element chosen = SelectorDocument::None;
    SelectorDocument::Element firstEnabled = SelectorDocument::None;
    // Each candidate overwrites `chosen`, so the last one with the attribute wins, disabled or
    // not. `firstEnabled` is set once and kept.
    const auto consider = [&](SelectorDocument::Element candidate) {
        if (!IsHtmlElementNamed(option.relative(candidate), {"option"}))
            return;
        if (document.Attribute(candidate, "selected"))
            chosen = candidate;
        if (firstEnabled == SelectorDocument::None && !Disabled(option.relative(candidate)))
            firstEnabled = candidate;
    };
    // Goes through the select's options and those one level down in an optgroup, the same two
    // places SelectOf recognises.
    for (SelectorDocument::Element child = document.FirstChild(select);
         child != SelectorDocument::None && document.Spend(); child = document.Next(child)) {
        consider(child);
        if (IsHtmlElementNamed(option.relative(child), {"optgroup"}))
            for (SelectorDocument::Element inner = document.FirstChild(child);
                 inner != SelectorDocument::None && document.Spend(); inner = document.Next(inner))
                consider(inner);
    }
    // For options A (disabled), B and C the answer is B, unless C has the selected attribute, when
    // it is C. If neither variable was set, both are None and no option matches.
    return option.index == (chosen != SelectorDocument::None ? chosen : firstEnabled);
}

// A missing type reads as "text". A type HTML does not know is returned as written, in lower case,
// so callers must not take the result to be one of a fixed set.
std::string InputType(const SelectorElement &element)
{
    return LowerAscii(element.document->Attribute(element.index, "type").value_or("text"));
}

bool CheckedByItsAttribute(const SelectorElement &element)
{
    if (!IsHtmlElementNamed(element, {"input"}) || !element.document->Attribute(element.index, "checked"))
        return false;
    // The checked attribute says nothing on other types, such as a text field.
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
    // Starts at the parent, so a form does not belong to itself.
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
        // A button submits unless its type says button or reset, so a missing type and an unknown
        // one both submit.
        return !element.document->Attribute(element.index, "type") || (type != "button" && type != "reset");
    }
    const std::string type = InputType(element);
    return IsHtmlElementNamed(element, {"input"}) && (type == "submit" || type == "image");
}

// :default: what is checked or selected by its attribute, and a form's first submit button.
bool IsDefault(const SelectorElement &element)
{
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
    // Takes the first submit button in document order whose nearest form is this one; the FormOf
    // test passes over buttons that belong to a form further in. The result of AnyBelow is not
    // needed, since `first` holds the answer.
    AnyBelow(element.relative(form), [&](const SelectorElement &candidate) {
        if (IsSubmitButton(candidate) && FormOf(candidate) == form)
            first = candidate.index;
        return first != SelectorDocument::None;
    });
    // If the budget ran out before a button was found, `first` is None and the element is not the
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
    // Without a name a radio button shares no group, and it is known by now not to be checked.
    if (!name || name->empty())
        return true;
    const SelectorDocument::Element form = FormOf(element);
    // The group is looked for in the form, or in the whole page for a button outside any form.
    const SelectorElement within = element.relative(form != SelectorDocument::None ? form : document.Root());
    // A member has the same name and the same owner. Comparing the owners matters most when the
    // search starts at the root, where it keeps buttons inside forms apart from those outside.
    return !AnyBelow(within, [&](const SelectorElement &other) {
        return IsHtmlElementNamed(other, {"input"}) && InputType(other) == "radio" &&
               document.Attribute(other.index, "name") == name &&
               document.Attribute(other.index, "checked") && FormOf(other) == form;
    });
}

// What the markup says of a form control's value: valid, invalid, or not known without
// reading the value as its type reads it (an e-mail address, a number within a range).
enum class Validity { Valid, Invalid, Unknown };

// Used to leave controls inside a datalist, at any depth, out of validation.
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
    // Both no '@' and nothing before it fail here. The first '@' divides the address, so a second
    // one falls into the domain and is refused there as a character no label may hold.
    if (at == 0 || at == std::string_view::npos)
        return false;
    constexpr std::string_view LocalMarks = ".!#$%&'*+/=?^_`{|}~-";
    for (const char c : address.substr(0, at))
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && LocalMarks.find(c) == std::string_view::npos)
            return false;
    std::string_view domain = address.substr(at + 1);
    while (true) {
        // When no dot is left, the count is npos and the label is the rest of the domain.
        const std::size_t dot = domain.find('.');
        const std::string_view label = domain.substr(0, dot);
        // An empty label covers "a@", "a@b..c" and a domain that ends in a dot. A label has 1 to
        // 63 characters with no '-' at either end.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (const char c : label)
            if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '-')
                return false;
        // A single label is enough, so "a@b" is accepted.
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
    // Nothing is not the same as Valid: a control left out of validation matches neither :valid
    // nor :invalid. This must come before the tests of value below, which assume a control that
    // takes part.
    if (!IsHtmlElementNamed(element, {"input", "select", "textarea", "button"}) ||
        (CanBeDisabled(element) && Disabled(element)) || InsideDatalist(element))
        return std::nullopt;
    // A submit button has no value to fail on, so it is valid; other buttons take no part.
    if (IsHtmlElementNamed(element, {"button"}))
        return IsSubmitButton(element) ? std::optional(Validity::Valid) : std::nullopt;
    if (IsHtmlElementNamed(element, {"textarea"})) {
        if (document.Attribute(element.index, "readonly"))
            return std::nullopt;
        return required && !document.HasText(element.index) ? Validity::Invalid : Validity::Valid;
    }
    if (IsHtmlElementNamed(element, {"select"})) {
        if (!required)
            return Validity::Valid;
        SelectorDocument::Element chosen = SelectorDocument::None;
        // Stops at the first selected option. A drop-down has at most one, and for a list box one
        // is enough to know that something is selected.
        AnyBelow(element, [&](const SelectorElement &option) {
            if (IsHtmlElementNamed(option, {"option"}) && Selected(option))
                chosen = option.index;
            return chosen != SelectorDocument::None;
        });
        if (chosen == SelectorDocument::None)
            return Validity::Invalid;
        // The placeholder: a drop-down's first option, straight in it, of an empty value.
        const std::optional<std::string_view> value = document.Attribute(chosen, "value");
        // An option without a value attribute takes its text as the value, so only one without
        // text either is empty.
        const bool empty = value ? value->empty() : !document.HasText(chosen);
        const bool placeholder = document.Parent(chosen) == element.index &&
                                 document.FirstChild(element.index) == chosen &&
                                 !document.Attribute(element.index, "multiple");
        return empty && placeholder ? Validity::Invalid : Validity::Valid;
    }
    const std::string type = InputType(element);
    // The order from here on matters: types that take no part come first, then those whose answer
    // needs no value, and last the ones where the value is read.
    if (type == "hidden" || type == "reset" || type == "button")
        return std::nullopt;
    if (type == "submit" || type == "image")
        return Validity::Valid;
    if (IsTypedInput(type) && document.Attribute(element.index, "readonly"))
        return std::nullopt;
    if (type == "checkbox")
        return required && !document.Attribute(element.index, "checked") ? Validity::Invalid
                                                                         : Validity::Valid;
    // Indeterminate is true for a radio button only when no button of its group is checked, so one
    // checked button satisfies every required one in the group.
    if (type == "radio")
        return required && Indeterminate(element) ? Validity::Invalid : Validity::Valid;
    // Markup cannot choose a file, so a required one starts out empty.
    if (type == "file")
        return required ? Validity::Invalid : Validity::Valid;
    if (type == "range" || type == "color")
        return Validity::Valid; // their value is always made one
    std::string_view value = document.Attribute(element.index, "value").value_or("");
    if (type == "email") {
        // Its value loses the line breaks and the whitespace around it.
        value = Trimmed(value);
        // Emptiness is judged first: a missing value breaks only `required`, never the format or
        // the pattern.
        if (value.empty())
            return required ? Validity::Invalid : Validity::Valid;
        // The pattern is not evaluated, so whatever the address looks like the answer stays open.
        if (document.Attribute(element.index, "pattern"))
            return Validity::Unknown;
        if (!document.Attribute(element.index, "multiple"))
            return IsEmailAddress(value) ? Validity::Valid : Validity::Invalid;
        for (std::size_t start = 0;;) {
            const std::size_t comma = value.find(',', start);
            // Without a further comma the count is at least as long as what is left, and substr
            // cuts it to the rest.
            if (!IsEmailAddress(Trimmed(value.substr(start, comma - start))))
                return Validity::Invalid;
            if (comma == std::string_view::npos)
                return Validity::Valid;
            start = comma + 1;
        }
    }
    if (value.empty())
        return required ? Validity::Invalid : Validity::Valid;
    // Leaves the types with a format of their own, such as url, number and the dates. Their value
    // is not parsed here, so a value that is present makes the answer Unknown.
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
        // A form answers only for controls whose nearest form it is, while a fieldset answers for
        // all controls inside it.
        if (form && FormOf(control) != element.index)
            return false;
        const std::optional<Validity> validity = ControlValidity(control);
        // Unknown is kept but may still be replaced by Invalid. Invalid is never replaced, because
        // the next line then stops the walk. A form without any control that takes part stays
        // Valid.
        if (validity == Validity::Invalid || validity == Validity::Unknown)
            whole = *validity;
        return whole == Validity::Invalid;
    });
    return whole;
}

// A text field showing its placeholder: it has one, and no value.
bool PlaceholderShown(const SelectorElement &element)
{
    const SelectorDocument &document = *element.document;
    const std::optional<std::string_view> placeholder = document.Attribute(element.index, "placeholder");
    // An empty placeholder has nothing to show, so it counts as none.
    if (!placeholder || placeholder->empty())
        return false;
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
        // Tests a candidate against the last compound and lets MatchesFrom work back to the first,
        // which matches only the anchor. The loops below therefore need only offer enough
        // candidates; the combinators are checked there.
        const auto matches = [&](const SelectorElement &candidate) {
            return Matches(relative, relative.compounds.size() - 1, candidate, &element);
        };
        // The index is in range because relativeList puts the anchor in front of a selector that
        // has at least one compound.
        const char leading = relative.compounds[1].combinator;
        if (leading == ' ' || leading == '>')
            return AnyBelow(element, matches);
        // Elements below the siblings are offered too, for selectors such as :has(+ p em). With
        // '+' the later siblings are also tried, and they fail when the walk back does not meet
        // the anchor.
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
    // For 2n+1 and position 5 the difference is 4, which 2 divides to give n = 2, so it matches.
    // For -n+3, position 2 gives -1 / -1 = 1 and matches, while position 4 gives 1 / -1 = -1 and
    // does not.
    const long long difference = position - simple.offset;
    // A step of 0 is a single position, and has to be settled before the remainder, which cannot
    // be taken by zero.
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
    // Counts from 1 for the element itself and adds each counting sibling on the chosen side. The
    // walk is repeated for every element asked about, which is why each step is paid for.
    long long position = 1;
    for (SelectorDocument::Element sibling = fromLast ? document.Next(element.index)
                                                      : document.Previous(element.index);
         sibling != SelectorDocument::None;
         sibling = fromLast ? document.Next(sibling) : document.Previous(sibling)) {
        if (!document.Spend())
            return std::nullopt;
        // The kinds that go by name ignore the list. For the others an empty list lets every
        // sibling count, as in a plain :nth-child().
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
    // With `of S` the element has to match S itself: :nth-child(2 of .a) is the second .a among
    // its siblings, not a second child that may have any class.
    if (!simple.list.empty() && !MatchesAny(simple.list, element, anchor))
        return false;
    // An only child is first from both ends. When the budget runs out the position is nothing,
    // which is not equal to 1, so the answer is false.
    if (simple.kind == Kind::OnlyChild || simple.kind == Kind::OnlyOfType)
        return PositionAmongSiblings(simple, element, ofType, false, anchor) == 1 &&
               PositionAmongSiblings(simple, element, ofType, true, anchor) == 1;
    const bool fromLast = simple.kind == Kind::NthLastChild || simple.kind == Kind::NthLastOfType;
    const std::optional<long long> position =
        PositionAmongSiblings(simple, element, ofType, fromLast, anchor);
    return position && NthMatches(simple, *position);
}

// Tests one simple selector against one element. `anchor` is passed on unchanged, so that a list
// nested inside :has() can still reach the element :has() was asked about.
bool MatchesSimple(const SimpleSelector &simple, const SelectorElement &element,
                   const SelectorElement *anchor)
{
    const SelectorDocument &document = *element.document;
    switch (simple.kind) {
    case SimpleSelector::Kind::Type:
        // In an HTML page SVG's and MathML's names match without ASCII case too.
        return simple.name == "*" || EqualsLowerAscii(document.Name(element.index), simple.name);
    case SimpleSelector::Kind::Id: {
        const std::optional<std::string_view> id = document.Attribute(element.index, "id");
        // The case of an id is kept by the parser and settled here, since only the document knows
        // whether it is in quirks mode.
        return id && SameName(*id, simple.name, document.Quirks());
    }
    case SimpleSelector::Kind::Class: {
        const std::optional<std::string_view> classes = document.Attribute(element.index, "class");
        return classes && ContainsWord(*classes, simple.name, document.Quirks());
    }
    case SimpleSelector::Kind::Attribute:
        return AttributeMatches(simple, element);
    case SimpleSelector::Kind::Root:
        return document.Parent(element.index) == SelectorDocument::None;
    case SimpleSelector::Kind::Link:
        // The visited and active states belong to the SelectorElement and not to the document, and
        // relative() clears them. A parent or sibling reached during matching is therefore an
        // unvisited link.
        return document.IsLink(element.index) && !element.visited;
    case SimpleSelector::Kind::AnyLink:
        return document.IsLink(element.index);
    case SimpleSelector::Kind::Visited:
        return document.IsLink(element.index) && element.visited;
    case SimpleSelector::Kind::Active:
        return element.active;
    // These two match alike and differ only in specificity. A nested rule's '&' arrives as Is too.
    case SimpleSelector::Kind::Is:
    case SimpleSelector::Kind::Where:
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
        // A custom element has a hyphen in its name and would need a script to define it.
        return document.Name(element.index).find('-') == std::string_view::npos;
    case SimpleSelector::Kind::Lang:
        return InLanguage(element, simple.name);
    case SimpleSelector::Kind::Direction:
        return DirectionOf(element) == simple.name;
    case SimpleSelector::Kind::Has:
        return HasMatch(simple.list, element);
    case SimpleSelector::Kind::Anchor:
        // Outside :has() there is no anchor and this matches nothing.
        return anchor && element.index == anchor->index;
    case SimpleSelector::Kind::Checked:
        return Checked(element);
    case SimpleSelector::Kind::Disabled:
        return CanBeDisabled(element) && Disabled(element);
    case SimpleSelector::Kind::Enabled:
        return CanBeDisabled(element) && !Disabled(element);
    case SimpleSelector::Kind::Empty:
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
        // Unknown, and a control without validation, equal neither this nor the value :invalid
        // looks for, so such a control matches neither of the two.
        return ValidityOf(element) == Validity::Valid;
    case SimpleSelector::Kind::Invalid:
        return ValidityOf(element) == Validity::Invalid;
    case SimpleSelector::Kind::Open:
        return IsHtmlElementNamed(element, {"details", "dialog"}) &&
               document.Attribute(element.index, "open");
    // The selector stays valid and its list is kept, but a compound with one of these never
    // matches an element.
    case SimpleSelector::Kind::PseudoElement:
    case SimpleSelector::Kind::Never:
        return false;
    }
    return false;
}

// Right to left: the compound at `index` against `element`, then what it is combined with.
Outcome MatchesFrom(const ComplexSelector &selector, std::size_t index, const SelectorElement &element,
                    const SelectorElement *anchor)
{
    const CompoundSelector &compound = selector.compounds[index];
    for (const SimpleSelector &simple : compound.simples)
        if (!MatchesSimple(simple, element, anchor))
            return Outcome::FailsHere;
    // The first compound has nothing to its left, so the whole selector has matched.
    if (index == 0)
        return Outcome::Matches;
    const SelectorDocument &document = *element.document;
    switch (compound.combinator) {
    case '>': {
        const SelectorDocument::Element parent = document.Parent(element.index);
        if (parent == SelectorDocument::None)
            return Outcome::FailsCompletely;
        const Outcome outcome = MatchesFrom(selector, index - 1, element.relative(parent), anchor);
        // Siblings share a parent, so when the parent fails no sibling of this element can do
        // better. An ancestor of it has another parent and still may.
        return outcome == Outcome::FailsHere ? Outcome::FailsAllSiblings : outcome;
    }
    // Tries the nearest ancestor first. FailsHere and FailsAllSiblings both leave the ancestors
    // further up open, so the loop goes on with them.
    case ' ':
        for (SelectorDocument::Element ancestor = document.Parent(element.index);
             ancestor != SelectorDocument::None && document.Spend(); ancestor = document.Parent(ancestor)) {
            const Outcome outcome = MatchesFrom(selector, index - 1, element.relative(ancestor), anchor);
            if (outcome == Outcome::Matches || outcome == Outcome::FailsCompletely)
                return outcome;
        }
        // No ancestor can take the compounds to the left, and an element further up has only some
        // of the same ancestors. Giving up completely spares `div div div a` from trying every
        // choice of divs. A used-up budget ends here as well.
        return Outcome::FailsCompletely;
    case '+': {
        const SelectorDocument::Element previous = document.Previous(element.index);
        // This is the first sibling, so there are no earlier ones to try, but an ancestor may have
        // a sibling before it.
        if (previous == SelectorDocument::None)
            return Outcome::FailsAllSiblings;
        // The outcome is passed on as it is: FailsHere means that an earlier sibling, with another
        // one before it, may still match.
        return MatchesFrom(selector, index - 1, element.relative(previous), anchor);
    }
    case '~':
        for (SelectorDocument::Element sibling = document.Previous(element.index);
             sibling != SelectorDocument::None && document.Spend(); sibling = document.Previous(sibling)) {
            const Outcome outcome = MatchesFrom(selector, index - 1, element.relative(sibling), anchor);
            // Only FailsHere depends on this one sibling. The other failures hold for all earlier
            // siblings too, so going on would repeat the same work.
            if (outcome != Outcome::FailsHere)
                return outcome;
        }
        // An earlier sibling has fewer siblings before it, all of them tried already.
        return Outcome::FailsAllSiblings;
    // Only the first compound carries no combinator, and that one has returned above.
    default:
        return Outcome::FailsCompletely;
    }
}

// :is(#a, b) counts as (1,0,0) whichever entry matches, so this is known when the selector is
// parsed. An empty list gives zero.
Specificity HighestOf(const std::vector<ComplexSelector> &list)
{
    Specificity highest;
    for (const ComplexSelector &selector : list)
        highest = std::max(highest, selector.specificity);
    return highest;
}

// An+B's numbers, held within what any page's siblings could reach.
constexpr int LargestStep = 1'000'000'000;

int HeldNumber(double number)
{
    // Clamped before the cast, because converting a double that int cannot hold is undefined.
    return static_cast<int>(std::clamp(number, -double{LargestStep}, double{LargestStep}));
}

// The value of a run of digits written inside a name, as in "n-3"; nothing when the text is
// not one.
std::optional<int> DigitsValue(std::string_view digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsAsciiDigit))
        return std::nullopt;
    long long number = 0;
    // Held at every digit, so a run of any length stays far below what long long can hold.
    for (const char digit : digits)
        number = std::min(number * 10 + (digit - '0'), static_cast<long long>(LargestStep));
    return static_cast<int>(number);
}

// A recursive descent parser over tokens read in advance, with m_index as its one cursor. list()
// reads complex selectors, those read compounds, and a pseudo-class with a list calls list() again
// one level deeper. A method that fails returns nothing and leaves the cursor where it stopped;
// only list() puts it back, when a forgiving list drops an entry.
class SelectorParser {
public:
    // How much the '&' selectors parsed so far copied of the parent list.
    std::size_t copied() const { return m_copied; }
    // The outermost list's selectors as written.
    std::vector<std::string> &written() { return m_written; }
    // The text's size with each run of comments counted as one character.
    std::size_t size() const { return m_size; }

    // `parent` is the list of the enclosing rule, or null for a rule that is not nested; it is
    // kept as a pointer and must outlive the parser. The End token is stored as well, so that the
    // cursor always has a token to look at.
    SelectorParser(std::string_view text, const SelectorList *parent)
        : m_text(text)
        , m_parent(parent)
    {
        CssTokenizer tokens(text);
        std::size_t last = 0;
        do {
            m_tokens.push_back(tokens.Next());
            const CssToken &token = m_tokens.back();
            m_size += token.end - token.begin + (token.begin > last ? 1 : 0);
            last = token.end;
        } while (m_tokens.back().type != CssTokenType::End);
    }

    // Stops at the first token that is neither part of a selector nor a comma, and leaves it for
    // the caller to check: ')' for a nested list, the end for the outermost.
    std::optional<std::vector<ComplexSelector>> list(bool forgiving, int depth)
    {
        std::vector<ComplexSelector> selectors;
        while (true) {
            const std::size_t start = m_index;
            std::optional<ComplexSelector> selector = complex(depth);
            skipWhitespace();
            // A selector must reach a comma, a ')' or the end, otherwise what follows it is
            // unreadable and the entry fails as a whole.
            if (selector && endsSelector()) {
                selectors.push_back(std::move(*selector));
                // Recorded only at the outermost level and together with the selector, so the two
                // vectors keep the same order and length. MatchingText relies on that.
                if (depth == 0)
                    m_written.push_back(writtenSince(start));
            } else {
                if (!forgiving)
                    return std::nullopt;
                // Goes back to the start of the entry and skips it as a unit, brackets included,
                // so :is(a, :nope(x, y), b) keeps a and b.
                m_index = start;
                skipArgument();
            }
            if (!is(CssTokenType::Comma))
                break;
            ++m_index;
        }
        if (!forgiving && selectors.empty())
            return std::nullopt;
        // A forgiving list may come out empty; that is valid and matches nothing.
        return selectors;
    }

    bool atEnd() const { return is(CssTokenType::End); }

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
            if (const char combinator = this->combinator()) {
                leading = combinator;
                ++m_index;
            }
            std::optional<ComplexSelector> selector = complex(depth);
            skipWhitespace();
            // The end of the text is not accepted, so an unclosed :has( is invalid.
            if (!selector || (!is(CssTokenType::Comma) && !is(CssTokenType::CloseParen)))
                return std::nullopt;
            // For :has(> img) this yields two compounds, the anchor and `img` with '>' before it.
            // The specificity was summed before the anchor is put in, and an anchor would add
            // nothing to it.
            SimpleSelector anchorSimple;
            anchorSimple.kind = SimpleSelector::Kind::Anchor;
            CompoundSelector anchor;
            anchor.simples.push_back(std::move(anchorSimple));
            selector->compounds.front().combinator = leading;
            selector->compounds.insert(selector->compounds.begin(), std::move(anchor));
            relatives.push_back(std::move(*selector));
            if (is(CssTokenType::CloseParen))
                return relatives;
            ++m_index;
        }
    }

    // The selector read since the token `start`, without the whitespace around it. Comments
    // inside are kept: without them it could read as another selector.
    std::string writtenSince(std::size_t start) const
    {
        // Whitespace is trimmed token by token. This is called only after a selector has been
        // read, so at least one other token is left between the two ends.
        std::size_t last = m_index;
        while (last > start && m_tokens[last - 1].type == CssTokenType::Whitespace)
            --last;
        while (start < last && m_tokens[start].type == CssTokenType::Whitespace)
            ++start;
        const std::size_t begin = m_tokens[start].begin;
        return std::string(m_text.substr(begin, m_tokens[last - 1].end - begin));
    }

    const CssToken &peek() const { return m_tokens[m_index]; }
    // The token right after the current one, with nothing between them.
    const CssToken &following() const { return m_tokens[std::min(m_index + 1, m_tokens.size() - 1)]; }
    bool is(CssTokenType type) const { return peek().type == type; }
    // The punctuation or delim the current token is, or '\0'.
    char character() const { return CssTokenCharacter(peek()); }

    // A descendant combinator is not seen here, since it is only whitespace; complex() works that
    // one out. The '\0' reads as false in the callers' conditions.
    char combinator() const
    {
        const char c = character();
        return c == '>' || c == '+' || c == '~' ? c : '\0';
    }

    // Looks without consuming: the comma or ')' is left for whoever asked for the selector.
    bool endsSelector() const { return atEnd() || is(CssTokenType::Comma) || is(CssTokenType::CloseParen); }

    // Whether whitespace was passed over.
    bool skipWhitespace()
    {
        const std::size_t start = m_index;
        while (is(CssTokenType::Whitespace))
            ++m_index;
        return m_index > start;
    }

    // Past the block or function the token at `open` opens; false when the text ends inside
    // it, where CSS closes it.
    bool skipBlock(std::size_t open)
    {
        const std::size_t close = CssBlockClose(m_text, m_tokens[open].begin);
        // CssBlockClose answers with a position in the text. The tokens are sorted by position, so
        // a binary search finds the one that starts there.
        const auto closer = std::lower_bound(
            m_tokens.begin() + static_cast<std::ptrdiff_t>(open), m_tokens.end(), close,
            [](const CssToken &token, std::size_t position) { return token.begin < position; });
        m_index = static_cast<std::size_t>(closer - m_tokens.begin());
        // The cursor has landed on the End token, so there is no closing bracket to step over.
        if (atEnd())
            return false;
        ++m_index;
        return true;
    }

    // Past one entry of a forgiving list, to its ',' or the list's ')'.
    void skipArgument()
    {
        // Blocks are skipped whole, so a comma or ')' inside one does not end the entry. The End
        // token ends the loop at the latest.
        while (!endsSelector()) {
            if (OpensCssBlock(peek()))
                skipBlock(m_index);
            else
                ++m_index;
        }
    }

    // The one name :lang() and :dir() take, as Chromium reads them: no strings, no lists. A
    // direction other than ltr and rtl is valid and matches nothing.
    bool languageOrDirection(SimpleSelector &simple, std::string_view pseudoName)
    {
        skipWhitespace();
        if (!is(CssTokenType::Ident))
            return false;
        // Lowered here because InLanguage and DirectionOf compare with lower-case text.
        std::string value = LowerAscii(peek().value);
        ++m_index;
        skipWhitespace();
        if (!is(CssTokenType::CloseParen))
            return false;
        ++m_index;
        // The selector is filled in only after the ')' was found and passed, so the caller has
        // nothing left to consume.
        simple.name = std::move(value);
        simple.kind = pseudoName == "lang" ? SimpleSelector::Kind::Lang : SimpleSelector::Kind::Direction;
        return true;
    }

    // Reads compounds and the combinators between them, up to a token that ends a selector. In the
    // result each compound carries the combinator on its left: `a > b` gives `a` with 0 and `b`
    // with '>'.
    std::optional<ComplexSelector> complex(int depth)
    {
        ComplexSelector selector;
        skipWhitespace();
        char combinator = 0;
        char leading = ' ';
        if (const char written = this->combinator()) {
            // Only the outermost selectors of a nested rule may start with a combinator, because
            // only they have a parent for it to refer to.
            if (!m_parent || depth > 0)
                return std::nullopt;
            leading = written;
            ++m_index;
            skipWhitespace();
        }
        bool nests = false;
        while (true) {
            std::optional<CompoundSelector> compound = this->compound(depth, nests);
            if (!compound)
                return std::nullopt;
            compound->combinator = selector.compounds.empty() ? 0 : combinator;
            selector.compounds.push_back(std::move(*compound));
            // Whitespace alone may be a combinator, or just stand around a written one or before
            // the end, so its meaning waits until the next token is known.
            const bool spaced = skipWhitespace();
            // Tested before the combinators, so that trailing whitespace is not taken for a
            // descendant combinator.
            if (endsSelector())
                break;
            if (const char written = this->combinator()) {
                combinator = written;
                ++m_index;
                skipWhitespace();
            } else if (spaced) {
                combinator = ' ';
            } else {
                // Two compounds cannot touch: what compound() stopped at without whitespace is
                // neither a combinator nor an end.
                return std::nullopt;
            }
        }
        // A nested selector without '&' is relative to its parent, as a descendant unless it
        // starts with a combinator; inside :is() and the like '&' still names the parent.
        if (m_parent && !nests && depth == 0) {
            // Inside a rule for `.a`, the selector `.b` becomes `:is(.a) .b` and `> .b` becomes
            // `:is(.a) > .b`.
            CompoundSelector parent;
            parent.simples.push_back(parentSelector());
            selector.compounds.front().combinator = leading;
            selector.compounds.insert(selector.compounds.begin(), std::move(parent));
        }
        // Summed after the parent was put in front, so the parent counts too: `.b` inside `.a` has
        // (0,2,0).
        for (const CompoundSelector &compound : selector.compounds)
            for (const SimpleSelector &simple : compound.simples)
                selector.specificity = selector.specificity + SpecificityOf(simple);
        return selector;
    }

    // Callable only when there is a parent. The whole parent list is copied into the selector, and
    // its weight is added to m_copied so that Parse can refuse a list that has grown too heavy. As
    // Is, it counts with the highest specificity of that list.
    SimpleSelector parentSelector()
    {
        m_copied += m_parent->Weight();
        SimpleSelector simple;
        simple.kind = SimpleSelector::Kind::Is;
        simple.list = m_parent->Selectors();
        return simple;
    }

    // Gives what one simple selector adds. For `ul li:nth-child(2 of .a, #b)` the two types give
    // (0,0,2), the pseudo-class (0,1,0) and its list at most (1,0,0), together (1,1,2).
    static Specificity SpecificityOf(const SimpleSelector &simple)
    {
        switch (simple.kind) {
        case SimpleSelector::Kind::Type:
            return simple.name == "*" ? Specificity{} : Specificity{0, 0, 1};
        case SimpleSelector::Kind::Id:
            return {1, 0, 0};
        case SimpleSelector::Kind::Is:
            return HighestOf(simple.list);
        // :where() exists to add nothing, and the anchor was never written by the page.
        case SimpleSelector::Kind::Where:
        case SimpleSelector::Kind::Anchor:
            return {};
        case SimpleSelector::Kind::Has:
            return HighestOf(simple.list);
        case SimpleSelector::Kind::Not:
            return HighestOf(simple.list);
        case SimpleSelector::Kind::NthChild:
        case SimpleSelector::Kind::NthLastChild:
            return Specificity{0, 1, 0} + HighestOf(simple.list);
        case SimpleSelector::Kind::PseudoElement:
            return {0, 0, 1};
        // Classes, attributes and the remaining pseudo-classes each count as one class, including
        // those that never hold.
        default:
            return {0, 1, 0};
        }
    }

    // Reads an optional type or '*' first and then any run of the other simple selectors, stopping
    // without an error at the first token that is none of them. `nests` is set when an '&' is
    // among them and is otherwise left alone, so it adds up over a selector's compounds.
    std::optional<CompoundSelector> compound(int depth, bool &nests)
    {
        CompoundSelector compound;
        if (character() == '*' || is(CssTokenType::Ident)) {
            SimpleSelector type;
            type.kind = SimpleSelector::Kind::Type;
            type.name = typeName();
            ++m_index;
            // The token after '|' tells a namespace prefix from the operator `|=`.
            if (character() == '|' && CssTokenCharacter(following()) != '=') {
                ++m_index; // a namespace prefix: HTML elements are in every default one
                if (character() != '*' && !is(CssTokenType::Ident))
                    return std::nullopt;
                type.name = typeName();
                ++m_index;
            }
            compound.simples.push_back(std::move(type));
        }
        bool pseudoElement = false;
        while (true) {
            if (character() == '&') {
                ++m_index;
                // With no enclosing rule '&' stands for the root element.
                if (!m_parent) {
                    SimpleSelector root;
                    root.kind = SimpleSelector::Kind::Root;
                    compound.simples.push_back(std::move(root));
                } else {
                    compound.simples.push_back(parentSelector());
                }
                nests = true;
            } else if (is(CssTokenType::Hash) || character() == '.') {
                SimpleSelector simple;
                if (is(CssTokenType::Hash)) {
                    // "#1a" is a hash but no id: an id is a name.
                    if (!peek().idLike)
                        return std::nullopt;
                    simple.kind = SimpleSelector::Kind::Id;
                } else {
                    // Whitespace is a token of its own, so the name must follow the '.' at once.
                    ++m_index;
                    if (!is(CssTokenType::Ident))
                        return std::nullopt;
                    simple.kind = SimpleSelector::Kind::Class;
                }
                // The name keeps its case here, unlike a type's, because whether case matters
                // depends on the document it is matched against.
                simple.name = peek().value;
                ++m_index;
                compound.simples.push_back(std::move(simple));
            } else if (is(CssTokenType::OpenSquare)) {
                std::optional<SimpleSelector> simple = attribute();
                if (!simple)
                    return std::nullopt;
                compound.simples.push_back(std::move(*simple));
            } else if (is(CssTokenType::Colon)) {
                // The flag is passed by reference and lives as long as this compound, so a
                // pseudo-element limits the pseudo-classes that may follow it.
                std::optional<SimpleSelector> simple = pseudo(depth, pseudoElement);
                if (!simple)
                    return std::nullopt;
                compound.simples.push_back(std::move(*simple));
            } else {
                break;
            }
        }
        // Nothing was read: this catches an empty entry as well as a combinator with nothing after
        // it, as in `a >`.
        if (compound.simples.empty())
            return std::nullopt;
        return compound;
    }

    // Of a '*' or a name.
    std::string typeName() const { return character() == '*' ? "*" : LowerAscii(peek().value); }

    // Starts on the '[' and ends after the ']'.
    std::optional<SimpleSelector> attribute()
    {
        ++m_index;
        skipWhitespace();
        if (!is(CssTokenType::Ident))
            return std::nullopt;
        SimpleSelector simple;
        simple.kind = SimpleSelector::Kind::Attribute;
        // SelectorDocument::Attribute looks names up in lower case.
        simple.name = LowerAscii(peek().value);
        ++m_index;
        skipWhitespace();
        simple.operation = 0;
        if (!is(CssTokenType::CloseSquare)) {
            const char c = character();
            if (c == '=') {
                simple.operation = '=';
                ++m_index;
            } else if ((c == '~' || c == '|' || c == '^' || c == '$' || c == '*') &&
                       CssTokenCharacter(following()) == '=') {
                simple.operation = c;
                m_index += 2;
            } else {
                return std::nullopt;
            }
            skipWhitespace();
            // A value is a quoted string or a name. A number without quotes, as in [size=2], is
            // neither and makes the selector invalid.
            if (!is(CssTokenType::String) && !is(CssTokenType::Ident))
                return std::nullopt;
            simple.value = peek().value;
            ++m_index;
            skipWhitespace();
            // A flag is looked for only after a value. When there is none, valueCase keeps its
            // default and the attribute's name decides about case.
            if (is(CssTokenType::Ident)) {
                const std::string flag = LowerAscii(peek().value);
                if (flag != "i" && flag != "s")
                    return std::nullopt;
                simple.valueCase =
                    flag == "i" ? SimpleSelector::ValueCase::Ignore : SimpleSelector::ValueCase::Keep;
                ++m_index;
                skipWhitespace();
            }
        }
        if (!is(CssTokenType::CloseSquare))
            return std::nullopt;
        ++m_index;
        return simple;
    }

    // Starts on the first colon and, on success, ends after the name or after the function's ')'.
    // A name that no table knows fails, which makes the enclosing selector invalid.
    std::optional<SimpleSelector> pseudo(int depth, bool &pseudoElement)
    {
        ++m_index;
        const bool element = is(CssTokenType::Colon);
        if (element)
            ++m_index;
        if (!is(CssTokenType::Ident) && !is(CssTokenType::Function))
            return std::nullopt;
        const std::string pseudoName = LowerAscii(peek().value);
        const bool function = is(CssTokenType::Function);
        // The position of the name is kept because skipBlock needs the token that opens the
        // function, while the cursor moves on to the argument.
        const std::size_t nameIndex = m_index++;
        SimpleSelector simple;
        // These four pseudo-elements may be written with a single colon; the others need two.
        if (element ||
            (!function && IsOneOf(pseudoName, std::array<std::string_view, 4>{"before", "after", "first-line",
                                                                              "first-letter"}))) {
            // With two colons any name that starts with -webkit- is accepted as a pseudo-element,
            // known or not, so that it does not spoil the rest of its list.
            if (!IsOneOf(pseudoName, PseudoElements) && !pseudoName.starts_with("-webkit-"))
                return std::nullopt;
            // The argument is skipped unread, since a pseudo-element matches no element whatever
            // it says.
            if (function && !skipBlock(nameIndex))
                return std::nullopt;
            pseudoElement = true;
            simple.kind = SimpleSelector::Kind::PseudoElement;
            return simple;
        }
        // Neither of the two states ever holds here, so allowing them affects only whether the
        // selector is valid.
        if (pseudoElement && !IsOneOf(pseudoName, std::array<std::string_view, 2>{"hover", "focus"}))
            return std::nullopt;
        if (function) {
            if (pseudoName == "is" || pseudoName == "where" || pseudoName == "-webkit-any" ||
                pseudoName == "not") {
                // Each level of nesting takes several calls, so the limit keeps deep input from
                // exhausting the stack. Within a forgiving list, only the entry that is too deep
                // gets lost.
                if (depth >= MaximumDepth)
                    return std::nullopt;
                // One unreadable entry makes :not() invalid, while the others just drop it.
                const bool forgiving = pseudoName != "not";
                std::optional<std::vector<ComplexSelector>> list = this->list(forgiving, depth + 1);
                // list() also stops at the end of the text, so an unclosed `:is(a` is caught here.
                if (!list || !is(CssTokenType::CloseParen))
                    return std::nullopt;
                ++m_index;
                simple.kind = pseudoName == "not"     ? SimpleSelector::Kind::Not
                              : pseudoName == "where" ? SimpleSelector::Kind::Where
                                                      : SimpleSelector::Kind::Is;
                simple.list = std::move(*list);
                return simple;
            }
            if (const std::optional<SimpleSelector::Kind> kind = KindNamed(pseudoName, NthKinds)) {
                simple.kind = *kind;
                const bool filtered =
                    *kind == SimpleSelector::Kind::NthChild || *kind == SimpleSelector::Kind::NthLastChild;
                if (!nth(simple, filtered, depth))
                    return std::nullopt;
                return simple;
            }
            if (pseudoName == "has") {
                // The flag also finds a :has() hidden deeper, as in :has(:is(:has(a))), because
                // the inner lists are read by this same parser.
                if (depth >= MaximumDepth || m_inHas)
                    return std::nullopt;
                m_inHas = true;
                std::optional<std::vector<ComplexSelector>> relatives = relativeList(depth + 1);
                // Cleared before the result is looked at, so that a failed :has() in a forgiving
                // list does not forbid the ones after it, and so that :has(a):has(b) is allowed.
                m_inHas = false;
                if (!relatives || !is(CssTokenType::CloseParen))
                    return std::nullopt;
                ++m_index;
                simple.kind = SimpleSelector::Kind::Has;
                simple.list = std::move(*relatives);
                return simple;
            }
            if (pseudoName == "lang" || pseudoName == "dir") {
                if (!languageOrDirection(simple, pseudoName))
                    return std::nullopt;
                return simple;
            }
            if (!IsOneOf(pseudoName, NeverPseudoFunctions) || !skipBlock(nameIndex))
                return std::nullopt;
            simple.kind = SimpleSelector::Kind::Never;
            return simple;
        }
        // Only the kind is set, so :first-child relies on the step and offset that a new
        // SimpleSelector starts with. A name that never holds likewise keeps the default kind.
        if (const std::optional<SimpleSelector::Kind> kind = KindNamed(pseudoName, PseudoClassKinds))
            simple.kind = *kind;
        else if (!IsOneOf(pseudoName, NeverPseudoClasses))
            return std::nullopt;
        return simple;
    }

    // From after '(': An+B, for the first two kinds an `of S`, and the ')'; false when the
    // argument is none of these.
    bool nth(SimpleSelector &simple, bool filtered, int depth)
    {
        skipWhitespace();
        if (!anPlusB(simple))
            return false;
        skipWhitespace();
        // For the kinds that go by type, `of` is not consumed, and the test for ')' below then
        // fails.
        if (filtered && is(CssTokenType::Ident) && EqualsLowerAscii(peek().value, "of")) {
            if (depth >= MaximumDepth)
                return false;
            ++m_index;
            // Not forgiving, so one unreadable entry makes the whole pseudo-class invalid. The
            // deeper level also keeps these selectors out of m_written.
            std::optional<std::vector<ComplexSelector>> list = this->list(false, depth + 1);
            if (!list)
                return false;
            simple.list = std::move(*list);
        }
        if (!is(CssTokenType::CloseParen))
            return false;
        ++m_index;
        return true;
    }

    // An+B from its tokens: "odd", "even", an integer, or a step in n and an offset. The step
    // and what follows it may be one token ("2n-1", "-n-1"), and '+' joins "n" only with
    // nothing between, so "+ n" and "2 n" are none.
    bool anPlusB(SimpleSelector &simple)
    {
        // The reference stays good while m_index moves on, because m_tokens does not change after
        // the constructor.
        const CssToken &first = peek();
        if (first.type == CssTokenType::Number) {
            if (!first.integer)
                return false;
            // A bare number is one position: step 0 and the number as offset.
            simple.step = 0;
            simple.offset = HeldNumber(first.number);
            ++m_index;
            return true;
        }
        std::string rest; // from the 'n' on
        // "2n-1" is a single dimension token with the number 2 and the unit "n-1", while "2n+1" is
        // "2n" followed by the number "+1". That is why the text from the 'n' on is looked at
        // separately.
        if (first.type == CssTokenType::Dimension && first.integer) {
            simple.step = HeldNumber(first.number);
            rest = LowerAscii(first.value);
        } else if (first.type == CssTokenType::Ident) {
            rest = LowerAscii(first.value);
            if (rest == "odd" || rest == "even") {
                simple.step = 2;
                simple.offset = rest == "odd" ? 1 : 0;
                ++m_index;
                return true;
            }
            // Without a number before it, n counts once: "-n+3" has step -1, and its '-' is
            // removed so that the rest starts with 'n'.
            simple.step = rest.starts_with('-') ? -1 : 1;
            if (rest.starts_with('-'))
                rest.erase(0, 1);
        } else if (CssTokenCharacter(first) == '+' && following().type == CssTokenType::Ident) {
            ++m_index;
            simple.step = 1;
            rest = LowerAscii(peek().value);
        } else {
            return false;
        }
        ++m_index;
        if (rest == "n")
            return offset(simple);
        // "2n- 1": the sign was taken into the name, so an integer without a sign has to follow
        // and is negated.
        if (rest == "n-") {
            skipWhitespace();
            if (!unsignedInteger())
                return false;
            simple.offset = -HeldNumber(peek().number);
            ++m_index;
            return true;
        }
        // "n-3" holds the whole offset: the digits after "n-" give 3 and the offset is -3.
        // Anything but digits there is refused.
        const std::optional<int> digits = rest.starts_with("n-") ? DigitsValue(rest.substr(2)) : std::nullopt;
        if (!digits)
            return false;
        simple.offset = -*digits;
        return true;
    }

    // After a step in n: the offset if one follows, a signed integer or a sign and an
    // unsigned one; none is 0.
    bool offset(SimpleSelector &simple)
    {
        const std::size_t afterStep = m_index;
        skipWhitespace();
        // The sign is part of the number token, as in "2n+1" or "2n -1". A number without one does
        // not continue the step: "2n 1" falls through to an offset of 0, and nth() then finds a
        // number where ')' should be.
        if (is(CssTokenType::Number) && peek().integer && !unsignedInteger()) {
            simple.offset = HeldNumber(peek().number);
            ++m_index;
            return true;
        }
        const char sign = character();
        if (sign != '+' && sign != '-') {
            // The whitespace is given back, as nothing after the step belonged to it.
            m_index = afterStep;
            simple.offset = 0;
            return true;
        }
        ++m_index;
        skipWhitespace();
        // The sign stood alone, as in "2n + 1", so another one on the number, "2n + +1", is
        // refused.
        if (!unsignedInteger())
            return false;
        simple.offset = (sign == '-' ? -1 : 1) * HeldNumber(peek().number);
        ++m_index;
        return true;
    }

    // An integer written without a sign.
    bool unsignedInteger() const
    {
        // A number token begins with its sign when it has one, so a digit as first character in
        // the text means that there was none.
        return is(CssTokenType::Number) && peek().integer && IsAsciiDigit(m_text[peek().begin]);
    }

    // How many levels of :is(), :not(), :has() and `of S` may nest.
    static constexpr int MaximumDepth = 32;

    std::string_view m_text;
    // Ends with the End token, which peek() and following() rely on.
    std::vector<CssToken> m_tokens;
    // In step with the selectors of the outermost list.
    std::vector<std::string> m_written;
    std::size_t m_copied = 0;
    std::size_t m_size = 0;
    // The current token. It never moves past End.
    std::size_t m_index = 0;
    const SelectorList *m_parent;
    // True while the argument of a :has() is being read, at any depth inside it.
    bool m_inHas = false;
};

} // namespace

std::optional<SelectorList> SelectorList::Parse(std::string_view text, const SelectorList *parent)
{
    SelectorParser parser(text, parent);
    std::optional<std::vector<ComplexSelector>> selectors = parser.list(false, 0);
    // A stray ')' ends the list without an error, so the text has to be used up as well.
    if (!selectors || !parser.atEnd())
        return std::nullopt;
    // Each '&' copies its parent list: nested rules of many '&' each would otherwise grow
    // exponentially with their depth. A list past the limit is dropped as invalid.
    constexpr std::size_t HeaviestList = 4096;
    // A copy counts with all that the parent had itself copied. With a parent of weight 100, `& &
    // &` weighs 5 + 300 = 305, and the same text nested inside that one weighs 5 + 915 = 920.
    const std::size_t weight = parser.size() + parser.copied();
    if (weight > HeaviestList)
        return std::nullopt;
    SelectorList list;
    list.m_selectors = std::move(*selectors);
    list.m_weight = weight;
    // Moved out of the parser last, when nothing more is asked of it.
    list.m_written = std::move(parser.written());
    list.m_nested = parent != nullptr;
    return list;
}

// Finds the most specific selector that matches, like Match, but returns its text. The view points
// into m_written, so it is good only as long as this list lives unchanged.
std::optional<std::string_view> SelectorList::MatchingText(const SelectorElement &element) const
{
    std::optional<std::string_view> text;
    std::optional<Specificity> highest;
    for (std::size_t index = 0; index < m_selectors.size(); ++index) {
        const ComplexSelector &selector = m_selectors[index];
        // The specificities are compared first because they are cheap and can save a walk through
        // the tree. A tie keeps the earlier selector.
        if ((!highest || selector.specificity > *highest) &&
            Matches(selector, selector.compounds.size() - 1, element, nullptr)) {
            highest = selector.specificity;
            text = m_written[index];
        }
    }
    return text;
}

// Nothing means that no selector matches, which differs from a match of specificity zero, as `*`
// gives.
std::optional<Specificity> SelectorList::Match(const SelectorElement &element) const
{
    std::optional<Specificity> highest;
    for (const ComplexSelector &selector : m_selectors)
        if ((!highest || selector.specificity > *highest) &&
            Matches(selector, selector.compounds.size() - 1, element, nullptr))
            highest = selector.specificity;
    return highest;
}
