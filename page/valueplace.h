#pragma once

#include <cstddef>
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
