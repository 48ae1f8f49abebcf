/*
 * Load and reset as plain functions: both set the model's defaults before they touch the name
 * lists, and both leave every list on entry 0, which stands for the default colour.
 */
#include "formevents.h"

#include "colourmodel.h"
#include "colourview.h"
#include "namedcolourselection.h"
#include "windowplacement.h"

void LoadMainForm(WindowPlacement &window, ColourModel &model, ColourView &view)
{
    CentreOnScreen(window);
    model.ResetDefaults();
    for (Attribute attribute : AllAttributes)
        FillColourNames(view, attribute);
}

void ClickResetDefaults(ColourModel &model, ColourView &view)
{
    model.ResetDefaults();
    for (Attribute attribute :
         {Attribute::ALINK, Attribute::BGCOLOR, Attribute::TEXT, Attribute::LINK, Attribute::VLINK})
        view.SelectColourName(attribute, 0);
}
