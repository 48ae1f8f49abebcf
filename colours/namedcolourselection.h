#pragma once

#include "attribute.h"

class ColourModel;
class ColourView;

// Appends the 141 entries to the attribute's name list in table order and selects entry 0.
void FillColourNames(ColourView &view, Attribute attribute);

// Run when a name list loses the focus: gives the attribute the selected entry's colour
// (entry 0: its default). An index outside the table, such as -1 for a typed text that
// names no entry, changes nothing.
void ApplyColourName(ColourModel &model, ColourView &view, Attribute attribute);
