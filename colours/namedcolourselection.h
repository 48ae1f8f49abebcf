#pragma once

#include "attribute.h"

#include <cstdint>
#include <string_view>

class ColourModel;
class ColourView;

// Appends the 141 entries to the attribute's name list in table order and selects entry 0.
void FillColourNames(ColourView &view, Attribute attribute);

// Gives the attribute the colour of the list entry at index (entry 0: its default), as
// when its name list is left with that entry selected. An index outside the table, such
// as -1 for a typed text that names no entry, changes nothing.
void ApplyColourName(ColourModel &model, Attribute attribute, int index);

// The entry a typed text names: its text regardless of case, of the " *" mark and of
// spaces around either; -1 when the text names none.
int MatchColourName(Attribute attribute, std::string_view typed);

// The entry's text without the " *" mark, as a note names the colour.
std::string_view PlainColourName(Attribute attribute, int index);

// The entry a list shows for a colour: the preferred entry when it has that colour, else
// the first in list order that has it (entry 0 for the default), else -1 for none.
int EntryShowing(Attribute attribute, std::int32_t colourValue, int preferred);
