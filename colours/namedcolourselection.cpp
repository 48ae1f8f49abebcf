#include "namedcolourselection.h"

#include "colourmodel.h"
#include "colourview.h"
#include "defaultcolours.h"
#include "namedcolourtable.h"
#include "textconversions.h"

#include <array>
#include <string>

namespace {

constexpr int AquaIndex = 3;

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
