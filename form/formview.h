#pragma once

#include "colourview.h"

#include <string>

// What the form needs of the main window beyond what the colour model needs: the name
// lists' texts as the user left them, and a place to tell the user what a take did.
class FormView : public ColourView {
public:
    // Whether the user chose an entry of the attribute's name list, the one shown included,
    // or typed into its field since the list took the focus or the program last set it.
    virtual bool NameListChosen(Attribute attribute) const = 0;
    virtual std::string ReadNameListText(Attribute attribute) const = 0;
    virtual void ShowNote(const std::string &note) = 0;
};
