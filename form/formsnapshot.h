#pragma once

#include "colourattribute.h"

#include <array>
#include <string>

// Everything the window shows of the colours at one moment: per attribute the model's
// state, the three box texts and the name list's entry. Putting it back shows exactly
// that moment again.
struct FormSnapshot {
    struct Row {
        ColourAttribute state;
        std::array<std::string, 3> boxTexts;
        int nameIndex = 0;
        friend bool operator==(const Row &, const Row &) = default;
    };
    std::array<Row, 5> rows;
    friend bool operator==(const FormSnapshot &, const FormSnapshot &) = default;
};
