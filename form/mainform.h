#pragma once

#include "attribute.h"
#include "colourmodel.h"
#include "colourscheme.h"
#include "files/pagefile.h"
#include "nearestreadable.h"
#include "pagecolourreader.h"
#include "rememberingview.h"
#include "rgb.h"
#include "undohistory.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class Clipboard;
class FormView;
class WindowPlacement;

// What the main window does when the user acts on it, without the window: each handler
// is one of the window's events, and the window only forwards its events here. The form
// owns the colour model and the undo history; the view, clipboard and placement belong
// to the window.
//
// Every change of the colours is one step of the history, named for the Undo and Redo
// items ("Paste colours"); a change that leaves the window showing what it showed is no
// step, and copying never is.
class MainForm {
public:
    MainForm(FormView &view, Clipboard &clipboard, WindowPlacement &placement);

    // Before the window is shown: centre it, set the defaults, fill the five name lists.
    // The history starts here.
    void Load();
    // The focus has left a component box or a name list for another control.
    void LeaveComponentBox(Attribute attribute, Component component);
    // Applies the list's entry when the user chose one or typed since the list took the
    // focus; otherwise changes nothing. A typed text that names an entry in another case or
    // without its " *" applies that entry, a CSS colour is taken as Paste colour takes it,
    // and any other text goes back to what the list showed, with a note that says why.
    void LeaveNameList(Attribute attribute);
    // Copies the tag and says so; a value still being typed (Enter copies without leaving
    // its box) is named, as the tag does not hold it yet: "TEXT Red".
    void ClickCopy(std::string_view typingIn = {});
    // The defaults, then entry 0 shown again in every name list; selecting the entries
    // applies nothing.
    void ClickResetDefaults();

    // The colours out in other forms: a style sheet, one attribute as "#RRGGBB", rgb() or
    // hsl().
    void CopyCss();
    void CopyHexCode(Attribute attribute);
    void CopyRgb(Attribute attribute);
    void CopyHsl(Attribute attribute);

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
        bool unreadable = false;     // the file could not be read, or the text was refused whole
    };
    // Takes every colour the text sets in the given scheme; the other attributes keep theirs.
    // The source names where the text came from in the note: "the clipboard", a file's name;
    // the step names the change for Undo: "Paste colours".
    TakenNote TakeColours(std::string_view text, const std::string &source, const std::string &step,
                          ColourScheme scheme = ColourScheme::Light);
    // The same for a file, or a note that says why it could not be read; a file shown by
    // another name than its path is named with its folder.
    TakenNote TakeColoursFromFile(const std::string &path, const std::string &shownName,
                                  const std::string &step, ColourScheme scheme = ColourScheme::Light);

    // The ways colours come in from outside; each shows its note.
    // In the dark scheme, the colours the page gives a desktop that prefers dark.
    void PasteColours(std::string_view clipboardText, ColourScheme scheme = ColourScheme::Light);
    void DropText(std::string_view text);
    // A page named on the command line, in the light scheme or the dark one.
    bool OpenFile(const std::string &path, const std::string &shownName,
                  ColourScheme scheme = ColourScheme::Light);
    // The page last opened or dropped, read again as a desktop that prefers dark sees it.
    void ReadLastFileInDarkScheme();
    // The same page read again in the scheme it was last read in, as after it changed on disk.
    void ReadLastFileAgain();
    bool HasLastFile() const { return m_lastFile.has_value(); }
    // The name the page last opened or dropped is shown by; empty when there is none.
    std::string LastFileName() const { return m_lastFile ? m_lastFile->shownName : std::string(); }
    // Writes the colours changed since the page was read into it, in the scheme it was read
    // in, and says what was written where. Not a step: undo goes on with the colours. A page
    // changed on disk since it was read is not written, nor one that cannot be.
    void SaveIntoLastFile();
    // A page piped in on the command line ("-"), or why it could not be read.
    bool OpenStandardInput(const PageFile &input);
    // The first of the files dropped at once, which the note names when there were more.
    void DropFile(const std::string &path, const std::string &shownName, int filesDropped);
    // Files copied in a file manager, pasted as colours: read as a drop reads them.
    void PasteFile(const std::string &path, const std::string &shownName, int filesCopied,
                   ColourScheme scheme = ColourScheme::Light);
    void DropUnreadable(const std::string &shownName, const std::string &reason);
    // The text as one colour for the row, as a picked colour goes in. A colour that is not
    // opaque is seen over the background, and the background itself over white.
    void PasteColour(Attribute attribute, std::string_view clipboardText);
    void DropColour(Attribute attribute, std::string_view text);

    // What would make a row readable at a level: the nearest colour on its lightness line
    // that reaches every contrast the row needs (its own colour when it already does), or,
    // for a link where none does, the nearest other background on which the link reaches
    // its minimum and the body text keeps its own. The background row has no choice.
    struct ReadableChoice {
        std::optional<Rgb> colour;
        std::optional<Rgb> background;
    };
    ReadableChoice ReadableChoiceFor(Attribute row, ReadableLevel level) const;
    // Takes that choice, as one step; says in the note what changed.
    void MakeReadable(Attribute row, ReadableLevel level);
    // The row's contrasts in the note, for those who cannot hover over the preview.
    void TellContrast(Attribute row);

    // Back or forward one step: the window shows again exactly what it showed then.
    void Undo();
    void Redo();
    // The step each would act on ("Paste colours"); empty when there is none.
    std::string UndoName() const { return m_history.UndoName(); }
    std::string RedoName() const { return m_history.RedoName(); }

    const ColourModel &Model() const { return m_model; }

private:
    void copyOneColour(Attribute attribute, const std::string &text);
    void takeFile(const std::string &path, const std::string &shownName, int files, const char *stepVerb,
                  const char *participle, ColourScheme scheme);
    // The page last opened or dropped, read again in the dark scheme or in the one it was
    // read in last.
    void readLastFile(bool inDarkScheme);
    void rememberFile(const TakenNote &note, const std::string &path, const std::string &shownName,
                      ColourScheme scheme);
    void takeOneColour(Attribute attribute, std::string_view text, const std::string &source,
                       const std::string &step);
    TakenNote takeColours(std::string_view text, const std::string &source, const std::string &step,
                          const ReadOptions &options);
    void showTakenNote(const TakenNote &note);
    std::array<Rgb, 5> colours() const;
    void showColourName(Attribute attribute);
    FormSnapshot snapshot() const;
    void show(const FormSnapshot &shown);
    void recordStep(std::string name);

    FormView &m_view;
    // The window as the model and the history see it: what it last showed is kept.
    RememberingView m_shown;
    Clipboard &m_clipboard;
    WindowPlacement &m_placement;
    ColourModel m_model;
    UndoHistory m_history;
    std::optional<Attribute> m_pickingFor;
    // The page last opened or dropped: its path, its name as notes show it, and what it was
    // when last read or saved, which a save must find on disk.
    struct LastFile {
        std::string path;
        std::string shownName;
        std::string text;
        ColourScheme scheme = ColourScheme::Light;
        std::array<Rgb, 5> colours{}; // the window's, as the reading left them
    };
    std::optional<LastFile> m_lastFile;
    std::string m_textRead; // the last file TakeColoursFromFile read
};
