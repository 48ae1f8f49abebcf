#pragma once

// The colour model: the five attributes of the <BODY> tag and the rules that change them.
//
// The component texts live only in the main window's boxes; the model reads and writes
// them through ColourView and keeps, per attribute, the three hex pairs, the six-digit
// code and the colour value derived from them. Everything it shows goes out through
// ColourView. Every colour chosen as a whole (a name, a page, a picked pixel) goes in
// through SetComponentTexts; the <BODY> tag (bodytag.h) reads the five codes.
//
// Between operations every attribute holds: each pair is the two-digit upper-case
// hexadecimal form of its box's component, the code is the three pairs joined, the
// colour is red + 256 * green + 65536 * blue of the box texts, and the view shows that
// code and that colour.

#include "attribute.h"
#include "colourattribute.h"
#include "colourview.h"

#include <array>
#include <cstdint>
#include <string>

class ColourModel {
public:
    explicit ColourModel(ColourView &view);

    // Run when a component box loses the focus: clamps above 255, takes the text as the
    // component and refreshes the attribute.
    void EnterComponent(Attribute attribute, Component component);
    // The path every chosen colour takes (a name, a pasted page, a picked pixel): the
    // texts go into the boxes, are taken as the components and the attribute refreshed.
    void SetComponentTexts(Attribute attribute, const std::array<std::string, 3> &texts);
    // All five attributes back to their default colours.
    void ResetDefaults();
    // Puts back a state kept earlier, with the box texts it had then, and shows it as it
    // was shown: nothing is taken or recomputed.
    void Restore(Attribute attribute, const ColourAttribute &saved, const std::array<std::string, 3> &texts);

    const ColourAttribute &State(Attribute attribute) const { return m_attributes[IndexOf(attribute)]; }

    const std::string &HexCode(Attribute attribute) const;
    std::int32_t ColourValue(Attribute attribute) const;

private:
    // Takes the box's text as the component's hex pair, without padding it.
    void TakeComponentText(Attribute attribute, Component component);
    // Pads the pairs, recomposes the code and colour value and shows both.
    void RefreshAttribute(Attribute attribute);
    ColourAttribute &state(Attribute attribute) { return m_attributes[IndexOf(attribute)]; }

    ColourView &m_view;
    std::array<ColourAttribute, 5> m_attributes;
};
