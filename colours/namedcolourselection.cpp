/*
 * Translates between list entries, typed names and colours. ComponentTexts gives an entry's colour
 * both when the entry is applied and when a list looks for the entry of a colour, so the two
 * agree. Names, typed or from the table, lose their mark and spaces before they are compared.
 */
#include "namedcolourselection.h"

#include "asciitext.h"
#include "colourmodel.h"
#include "colourview.h"
#include "defaultcolours.h"
#include "namedcolourtable.h"
#include "textconversions.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int AquaIndex = 3;

// The index must lie within the table: it is not checked here, and the callers see to it. Entry 0
// has to be caught first because its table row holds no colour.
std::array<std::string, 3> ComponentTexts(Attribute attribute, int index)
{
    if (index == 0) {
        const auto &texts = DefaultColourOf(attribute).componentTexts;
        return {std::string(texts[0]), std::string(texts[1]), std::string(texts[2])};
    }
    const NamedColour &entry = NamedColourTable[static_cast<std::size_t>(index)];
    // Aqua's red has always been written as two zero digits; it reads as 0 all the same.
    return {index == AquaIndex ? std::string("00") : DecimalWriting(entry.red), DecimalWriting(entry.green),
            DecimalWriting(entry.blue)};
}

// The second trim is needed for the space before the mark: "Red * " becomes "Red *", then "Red ",
// then "Red". One mark is removed at most.
std::string_view WithoutMark(std::string_view text)
{
    text = Trimmed(text);
    if (text.ends_with('*'))
        text.remove_suffix(1);
    return Trimmed(text);
}

} // namespace

void FillColourNames(ColourView &view, Attribute attribute)
{
    for (int index = 0; index < NamedColourCount; ++index)
        view.AddColourName(attribute, std::string(DisplayText(attribute, index)));
    view.SelectColourName(attribute, 0);
}

void ApplyColourName(ColourModel &model, Attribute attribute, int index)
{
    if (index < 0 || index >= NamedColourCount)
        return;
    model.SetComponentTexts(attribute, ComponentTexts(attribute, index));
}

int MatchColourName(Attribute attribute, std::string_view typed)
{
    const std::string_view wanted = WithoutMark(typed);
    for (int index = 0; index < NamedColourCount; ++index)
        if (EqualIgnoringAsciiCase(wanted, PlainColourName(attribute, index)))
            return index;
    return -1;
}

std::string_view PlainColourName(Attribute attribute, int index)
{
    return WithoutMark(DisplayText(attribute, index));
}

int EntryShowing(Attribute attribute, std::int32_t colourValue, int preferred)
{
    const auto colourOf = [attribute](int index) {
        const std::array<std::string, 3> texts = ComponentTexts(attribute, index);
        // The same packing as a colour value, red lowest; "00" reads as 0.
        return std::stoi(texts[0]) + 256 * std::stoi(texts[1]) + 65536 * std::stoi(texts[2]);
    };
    // Several entries can have one colour; trying the preferred one first keeps a list from
    // jumping to another name.
    if (preferred >= 0 && preferred < NamedColourCount && colourOf(preferred) == colourValue)
        return preferred;
    for (int index = 0; index < NamedColourCount; ++index)
        if (colourOf(index) == colourValue)
            return index;
    return -1;
}
