#pragma once

#include "attribute.h"
#include "colourmodel.h"

class Clipboard;
class ColourView;
class WindowPlacement;

// What the main window does when the user acts on it, without the window: each handler
// is one of the window's events, and the window only forwards its events here. The form
// owns the colour model; the view, clipboard and placement belong to the window.
class MainForm {
public:
    MainForm(ColourView &view, Clipboard &clipboard, WindowPlacement &placement);

    // Before the window is shown: centre it, set the defaults, fill the five name lists.
    void Load();
    // The focus has left a component box or a name list for another control.
    void LeaveComponentBox(Attribute attribute, Component component);
    void LeaveNameList(Attribute attribute);
    void ClickCopy();
    // The defaults, then entry 0 shown again in every name list; selecting the entries
    // applies nothing.
    void ClickResetDefaults();

    const ColourModel &Model() const { return m_model; }

private:
    ColourView &m_view;
    Clipboard &m_clipboard;
    WindowPlacement &m_placement;
    ColourModel m_model;
};
