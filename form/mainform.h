#pragma once

#include "attribute.h"
#include "colourmodel.h"
#include "pagecolourreader.h"
#include "rgb.h"

#include <array>
#include <string>
#include <string_view>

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

    // The colours out in other forms: a style sheet, one attribute as "#RRGGBB" or rgb().
    void CopyCss();
    void CopyHexCode(Attribute attribute);
    void CopyRgb(Attribute attribute);

    // One colour from outside (a page, a pixel) takes the path a picked name takes.
    void TakeColour(Attribute attribute, Rgb colour);
    // What taking colours from a text did, as the note that tells the user.
    struct TakenNote {
        std::string text; // "Took BGCOLOR, TEXT from the clipboard."
        bool tookAny = false;
        std::array<bool, 5> taken{}; // in attribute order
    };
    // Takes every colour the text sets; the other attributes keep theirs. The source names
    // where the text came from in the note: "the clipboard", a file's name. Text has no
    // folder, so style sheets it links to are not read. `dark` reads the page as shown with
    // the dark colour-scheme preference.
    TakenNote TakeColours(std::string_view text, const std::string &source, bool dark = false);
    // The same for a file, with the style sheets it links to beside or below it, or a note
    // that says why it could not be read.
    TakenNote TakeColoursFromFile(const std::string &path, const std::string &shownName, bool dark = false);

    const ColourModel &Model() const { return m_model; }

private:
    TakenNote takeColours(std::string_view text, const std::string &source, const ReadOptions &options);

    ColourView &m_view;
    Clipboard &m_clipboard;
    WindowPlacement &m_placement;
    ColourModel m_model;
};
