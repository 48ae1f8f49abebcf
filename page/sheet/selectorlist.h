#pragma once

#include "document/pagemarkup.h"
#include "sheet/specificity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One of the elements whose colours the reader works out: the page's html and body, and a
// link directly in the body in one of its states.
struct SelectorElement {
    std::string_view name; // lower case
    const TagAttributes *attributes = nullptr;
    const SelectorElement *parent = nullptr;
    bool link = false;    // an a with href
    bool visited = false; // a link the user has followed
    bool active = false;  // being clicked
    bool quirks = false;  // of a page in quirks mode: class and id names ignore ASCII case
    // Its element siblings before it, nearest first, through `previous`; none of the three
    // has one after it. Where they are unknown `earlierKnown` is false, and
    // `earlierOfTypeKnown` tells whether those of its own name are known even so.
    const SelectorElement *previous = nullptr;
    bool earlierKnown = true;
    bool earlierOfTypeKnown = true;
    // What :has() looks through: its first child and its next sibling, where known.
    const SelectorElement *firstChild = nullptr;
    const SelectorElement *next = nullptr;
};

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
    // The list's size with every '&' counted as the parent list it copies.
    std::size_t Weight() const { return m_weight; }

private:
    std::vector<ComplexSelector> m_selectors;
    std::size_t m_weight = 0;
};
