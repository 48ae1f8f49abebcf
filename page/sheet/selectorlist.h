#pragma once

#include "sheet/selectordocument.h"
#include "sheet/specificity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ComplexSelector;

struct SimpleSelector {
    enum class Kind {
        Type,      // `name`
        Id,        // `name`
        Class,     // `name`
        Attribute, // `name`, `operation`, `value`, `valueCase`
        Root,
        Link,
        AnyLink,
        Visited,
        Active,
        Is,    // :is() and the nesting selector: `list`
        Where, // :where(): `list`, without its weight
        Not,
        // :nth-child() and the like, with `step` and `offset` (An+B), and for the first two
        // the selectors of `of S` in `list`; :first-child is :nth-child(1).
        NthChild,
        NthLastChild,
        NthOfType,
        NthLastOfType,
        OnlyChild,
        OnlyOfType,
        ReadOnly,
        ReadWrite,
        Defined,       // an element HTML knows, not a custom one no script defined
        Lang,          // :lang() with its range in `name`, lower case
        Direction,     // :dir() with `name` "ltr" or "rtl"
        Has,           // :has() with its relative selectors in `list`, each starting at Anchor
        Anchor,        // the element :has() is asked of
        Checked,       // a checkbox or radio button checked, an option selected
        Disabled,      // a form control disabled, itself or by its fieldset
        Enabled,       // a form control that is not
        Empty,         // without children or text
        Required,      // an input, select or textarea that must be filled in
        Optional,      // one that need not
        Open,          // a details or dialog element shown open
        Default,       // checked or selected by its attribute, or a form's first submit button
        Indeterminate, // a radio button none of whose group is checked, a progress bar without value
        PlaceholderShown,
        Valid,         // a form control, form or fieldset whose values the markup shows valid
        Invalid,       // one with a required value missing
        PseudoElement, // never the element itself
        Never,         // a state no element here is in
    };
    Kind kind = Kind::Never;
    std::string name;
    char operation = '='; // '=', '~', '|', '^', '$', '*', or 0 for presence
    std::string value;
    // How an attribute's value is compared: as HTML compares that attribute (without ASCII
    // case for the few it lists, such as lang, bgcolor and type), or as `i` or `s` asks.
    enum class ValueCase { AsHtml, Ignore, Keep };
    ValueCase valueCase = ValueCase::AsHtml;
    std::vector<ComplexSelector> list;
    int step = 0;
    int offset = 1;
};

struct CompoundSelector {
    char combinator = 0; // to the compound before it: ' ', '>', '+', '~'; 0 for the first
    std::vector<SimpleSelector> simples;
};

struct ComplexSelector {
    std::vector<CompoundSelector> compounds;
    Specificity specificity;
};

// A rule's selector list, parsed as Chromium parses it: one selector it does not know makes
// the whole list invalid, except inside :is() and :where(), which forgive.
class SelectorList {
public:
    // Nested rules are relative to their parent's list: '&' stands for it, and a selector
    // without '&' is a descendant of it.
    static std::optional<SelectorList> Parse(std::string_view text, const SelectorList *parent = nullptr);

    // The highest specificity among the selectors that match, or nothing.
    std::optional<Specificity> Match(const SelectorElement &element) const;

    const std::vector<ComplexSelector> &Selectors() const { return m_selectors; }
    // The most specific of the selectors that match, as written (without a parent's part).
    std::optional<std::string_view> MatchingText(const SelectorElement &element) const;
    // The list's size with every '&' counted as the parent list it copies.
    std::size_t Weight() const { return m_weight; }
    // Written inside another rule or @scope: its text alone selects something else.
    bool Nested() const { return m_nested; }

private:
    std::vector<ComplexSelector> m_selectors;
    std::size_t m_weight = 0;
    std::vector<std::string> m_written; // each selector's text, in order
    bool m_nested = false;
};
