#pragma once

#include <compare>

// A selector's specificity as browsers count it: IDs, then classes, attributes
// and pseudo-classes, then types and pseudo-elements.
struct Specificity {
    int ids = 0;
    int classes = 0;
    int types = 0;

    friend auto operator<=>(const Specificity &, const Specificity &) = default;
    Specificity operator+(const Specificity &other) const
    {
        return {ids + other.ids, classes + other.classes, types + other.types};
    }
};
