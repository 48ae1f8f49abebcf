#pragma once

#include "sheet/specificity.h"

#include <cstddef>
#include <optional>
#include <string>

// What kind of value decided a colour.
enum class ValueKind {
    LegacyAttribute, // BODY's TEXT, BGCOLOR, LINK, ALINK or VLINK
    Declaration,     // a CSS declaration's value, in a sheet or a style attribute
    CustomProperty,  // the value of a custom property a var() took
    PropertyInitial, // the initial value an @property gives a custom property
};

// Where such a value stands: in the page (`file` empty) or a linked sheet, as the note names
// it, at bytes [begin, end) of that file.
struct ValuePlace {
    ValueKind kind = ValueKind::Declaration;
    std::string file;
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const ValuePlace &, const ValuePlace &) = default;
};

// How the rule, or style attribute, whose declaration decided a colour stands in the cascade:
// what a writer must change, or outweigh, to give the page another colour.
struct DecidingRule {
    bool styleAttribute = false; // html's or the body's style attribute rather than a rule
    bool onRoot = false;         // it is html's, which the body inherits from or shows through
    std::string property;        // as written: "color", "background", "background-color"
    bool important = false;
    // Of a rule: the one of its selectors that matched, as written, and its weight.
    std::string selector;
    Specificity specificity;
    bool layered = false;
    std::string layer; // the layer's dotted name, when it has one
    // The selector's text written alone selects the element with that weight: the rule is
    // not nested, scoped or inside a container query.
    bool standsAlone = false;
    // It selects nothing in the page but html, the body and links.
    bool onlyPageParts = false;
    // Where the page's element of the sheet it stands in ends, in the page's bytes: a rule
    // put there comes after it and before what followed it. None in a sheet read alone.
    std::optional<std::size_t> sheetEnd;
};
