#pragma once

#include "attribute.h"
#include "colourmodel.h"
#include "colourscheme.h"
#include "rgb.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class Clipboard;
class FormView;
class WindowPlacement;

// What the main window does when the user acts on it, without the window: each handler
// is one of the window's events, and the window only forwards its events here. The form
// owns the colour model; the view, clipboard and placement belong to the window.
class MainForm {
public:
    MainForm(FormView &view, Clipboard &clipboard, WindowPlacement &placement);

    // Before the window is shown: centre it, set the defaults, fill the five name lists.
    void Load();
    // The focus has left a component box or a name list for another control.
    void LeaveComponentBox(Attribute attribute, Component component);
    // Applies the list's entry, unless a colour from outside came in while the list had the
    // focus and its text is still what it was then: that colour stays.
    void LeaveNameList(Attribute attribute);
    void ClickCopy();
    // The defaults, then entry 0 shown again in every name list; selecting the entries
    // applies nothing.
    void ClickResetDefaults();

    // The colours out in other forms: a style sheet, one attribute as "#RRGGBB" or rgb().
    void CopyCss();
    void CopyHexCode(Attribute attribute);
    void CopyRgb(Attribute attribute);

    // One colour from outside (a page, a pixel) takes the path a picked name takes.
    void TakeColour(Attribute attribute, Rgb colour);

    // A pick from the screen for one row: the pixel's colour goes to the row the pick
    // was started for; a cancelled pick changes nothing.
    void StartPick(Attribute attribute);
    void TakePickedColour(Rgb colour);
    void CancelPick();
    bool IsPicking() const { return m_pickingFor.has_value(); }
    // What taking colours from a text did, as the note that tells the user.
    struct TakenNote {
        std::string text; // "Took BGCOLOR, TEXT from the clipboard."
        bool tookAny = false;
        std::array<bool, 5> taken{}; // in attribute order
    };
    // Takes every colour the text sets in the given scheme; the other attributes keep theirs.
    // The source names where the text came from in the note: "the clipboard", a file's name.
    TakenNote TakeColours(std::string_view text, const std::string &source,
                          ColourScheme scheme = ColourScheme::Light);
    // The same for a file, or a note that says why it could not be read.
    TakenNote TakeColoursFromFile(const std::string &path, const std::string &shownName,
                                  ColourScheme scheme = ColourScheme::Light);

    // The ways colours come in from outside; each shows its note.
    void PasteColours(std::string_view clipboardText);
    void DropText(std::string_view text);
    bool OpenFile(const std::string &path, const std::string &shownName);
    void DropUnreadable(const std::string &shownName, const std::string &reason);

    const ColourModel &Model() const { return m_model; }

private:
    void showTakenNote(const TakenNote &note);

    FormView &m_view;
    Clipboard &m_clipboard;
    WindowPlacement &m_placement;
    ColourModel m_model;
    // Per attribute, the name list's text when a colour from outside came in while the
    // list had the focus.
    std::array<std::optional<std::string>, 5> m_listTextAtTake;
    std::optional<Attribute> m_pickingFor;
};
