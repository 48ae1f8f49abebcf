#pragma once

#include "attribute.h"

#include <cstdint>
#include <string>

// What the colour model needs of the main window. The window implements it on its
// controls; none of these calls may call back into the model.
class ColourView {
public:
    virtual ~ColourView() = default;

    virtual std::string ReadComponentText(Attribute attribute, Component component) const = 0;
    virtual void ShowComponentText(Attribute attribute, Component component, const std::string &text) = 0;
    virtual void ShowCode(Attribute attribute, const std::string &code) = 0;
    virtual void ShowColour(Attribute attribute, std::int32_t colourValue) = 0;

    virtual void AddColourName(Attribute attribute, const std::string &text) = 0;
    virtual void SelectColourName(Attribute attribute, int index) = 0;
    // Index of the selected entry, or -1 when the list's text matches no entry.
    virtual int ReadNameIndex(Attribute attribute) const = 0;
};
