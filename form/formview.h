#pragma once

#include "colourview.h"

#include <optional>
#include <string>

// What the form needs of the main window beyond what the colour model needs: the name
// lists' texts as the user left them, and a place to tell the user what a take did.
class FormView : public ColourView {
public:
    // The text of the attribute's name list, or nothing when the list does not have the focus.
    virtual std::optional<std::string> FocusedNameListText(Attribute attribute) const = 0;
    virtual std::string ReadNameListText(Attribute attribute) const = 0;
    virtual void ShowNote(const std::string &note) = 0;
};
