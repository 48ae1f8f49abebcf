#pragma once

class ColourModel;
class ColourView;
class WindowPlacement;

// The main window's Load: centre it, set the defaults, fill the five name lists.
void LoadMainForm(WindowPlacement &window, ColourModel &model, ColourView &view);

// "Reset Defaults": the defaults, then entry 0 shown again in every name list. Selecting
// the entries applies nothing.
void ClickResetDefaults(ColourModel &model, ColourView &view);
