/*
 * Carries out what the user does to the five colours. A change goes into the model first and then
 * through recordStep, which brings the name lists into line and records a snapshot, so undone
 * steps show lists and colours that agree. Whole pages are read by takeColours and single values
 * by takeOneColour, whichever way the text came in. A file's text waits in m_textRead until
 * rememberFile moves it into m_lastFile, from which saving and reading again start. Undo and Redo
 * go through show, which records nothing.
 */
#include "mainform.h"

#include "bodytag.h"
#include "clipboard.h"
#include "contrast.h"
#include "files/filepage.h"
#include "files/pagesave.h"
#include "formview.h"
#include "hslfunctiontext.h"
#include "namedcolourselection.h"
#include "namedcolourtable.h"
#include "pagecolourreader.h"
#include "problemtext.h"
#include "syntax/pagetext.h"
#include "takennote.h"
#include "textconversions.h"
#include "values/csscolour.h"
#include "values/singlecolour.h"
#include "windowplacement.h"
#include "writer/pagewriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

std::string NameOf(Attribute attribute)
{
    return std::string(AttributeName(attribute));
}

// A file's name alone may not say which of several copies was meant.
std::string FolderOf(const std::string &path)
{
    // With an error code the call reports a failure instead of throwing; the path as given is then
    // used, and its folder is empty for a bare file name.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).parent_path().string();
}

// A note's line: a long text is quoted by its start, in the quotes every note uses.
std::string Quoted(std::string_view text)
{
    return "\"" + OneLineText(text, 40) + "\"";
}

} // namespace

// The model writes to m_shown, not straight to the view, so that snapshot can later ask m_shown
// for the box texts and list entries.
MainForm::MainForm(FormView &view, Clipboard &clipboard, WindowPlacement &placement)
    : m_view(view)
    , m_shown(view)
    , m_clipboard(clipboard)
    , m_placement(placement)
    , m_model(m_shown)
{}

void MainForm::Load()
{
    CentreOnScreen(m_placement);
    m_model.ResetDefaults();
    for (Attribute attribute : AllAttributes)
        FillColourNames(m_shown, attribute);
    // Started after the lists are filled, so the first snapshot already holds the defaults with
    // their entries.
    m_history.Start(snapshot());
}

void MainForm::LeaveComponentBox(Attribute attribute, Component component)
{
    // The row's list is not touched here; recordStep moves it to the entry of the typed colour, or
    // empties it.
    m_model.EnterComponent(attribute, component);
    recordStep("Typing in " + NameOf(attribute) + " " + std::string(ComponentName(component)));
}

// A list the focus only passed through changes nothing: what it shows is the row's colour
// already, and the user may have set that colour some other way.
void MainForm::LeaveNameList(Attribute attribute)
{
    if (!m_view.NameListChosen(attribute))
        return;
    int index = m_shown.ReadNameIndex(attribute);
    if (index < 0) {
        const std::string typed = m_view.ReadNameListText(attribute);
        // Typed text is tried as a name, then as a CSS colour; failing both, the list goes back. A
        // fully transparent colour counts as a failure too, since it would leave nothing of itself
        // to take.
        index = MatchColourName(attribute, typed);
        if (index >= 0) {
            m_shown.SelectColourName(attribute, index);
        } else if (const CssColour css = ParseCssColour(Trimmed(typed));
                   css.kind == CssColourKind::Colour && css.colour.alpha > 0) {
            // As CSS writes colours: a bare "bad" or "fed" in a list is a word, not #BBAADD.
            return takeOneColour(attribute, typed, "what was typed in its list",
                                 "Colour typed for " + NameOf(attribute));
        } else {
            // The list is put back before the note is built, because the note names the entry it
            // is back on. No colour has changed, so no step is recorded.
            showColourName(attribute);
            const int shown = m_shown.NameIndex(attribute);
            const std::string back =
                shown >= 0 ? "the " + NameOf(attribute) + " list is back on " +
                                 std::string(PlainColourName(attribute, shown)) + "."
                           : "the " + NameOf(attribute) + " list is empty again, as no name has its colour.";
            m_view.ShowNote(Trimmed(typed).empty() ? "No name typed: " + back
                                                   : Quoted(typed) + " names no colour: " + back);
            return;
        }
    }
    // ApplyColourName would ignore an index outside the table, but the step's name would still be
    // looked up with it and a step recorded.
    if (index >= 0 && index < NamedColourCount) {
        // The index is kept before the step is recorded, because showColourName prefers the kept
        // entry: of two names with one colour, the list stays on the one the user chose.
        m_shown.KeepNameIndex(attribute, index);
        ApplyColourName(m_model, attribute, index);
        recordStep("Name " + std::string(PlainColourName(attribute, index)) + " for " + NameOf(attribute));
    }
}

void MainForm::ClickCopy(std::string_view typingIn)
{
    // The tag is made from the model, which learns of a box's text only when the box is left. A
    // value still being typed is therefore not in the copy, and the note says so.
    CopyCode(m_model, m_clipboard);
    m_view.ShowNote(typingIn.empty() ? std::string("Copied the BODY tag.")
                                     : "Copied the BODY tag, without the value still being typed in " +
                                           std::string(typingIn) + ": Tab enters it.");
}

void MainForm::ClickResetDefaults()
{
    m_model.ResetDefaults();
    // Entry 0 is selected before recordStep runs. A list left on a named entry that happens to
    // have the default colour would otherwise keep that name, as the preferred one.
    for (Attribute attribute :
         {Attribute::ALINK, Attribute::BGCOLOR, Attribute::TEXT, Attribute::LINK, Attribute::VLINK})
        m_shown.SelectColourName(attribute, 0);
    recordStep("Reset Defaults");
}
void MainForm::CopyCss()
{
    std::array<std::string, 5> codes;
    for (Attribute attribute : AllAttributes)
        codes[IndexOf(attribute)] = m_model.HexCode(attribute);
    m_clipboard.ClearClipboard();
    m_clipboard.PutClipboardText(ComposeCss(codes));
    m_view.ShowNote("Copied the colours as CSS.");
}

void MainForm::CopyHexCode(Attribute attribute)
{
    copyOneColour(attribute, HexColourText(m_model.HexCode(attribute)));
}

void MainForm::CopyRgb(Attribute attribute)
{
    const std::int32_t colour = m_model.ColourValue(attribute);
    // Red is the lowest byte: 9116245 gives 85, 26 and 139.
    copyOneColour(attribute, RgbFunctionText(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

void MainForm::CopyHsl(Attribute attribute)
{
    copyOneColour(attribute, HslFunctionText(RgbOfColourValue(m_model.ColourValue(attribute))));
}

// Copying changes no colour, so no step is recorded.
void MainForm::copyOneColour(Attribute attribute, const std::string &text)
{
    m_clipboard.ClearClipboard();
    m_clipboard.PutClipboardText(text);
    m_view.ShowNote("Copied " + NameOf(attribute) + " as " + text + ".");
}

// Sets the row's colour and nothing else. The caller has to call recordStep afterwards, once for
// all the rows it changed, so that one Undo takes them back together.
void MainForm::TakeColour(Attribute attribute, Rgb colour)
{
    m_model.SetComponentTexts(
        attribute, {DecimalWriting(colour.red), DecimalWriting(colour.green), DecimalWriting(colour.blue)});
}

void MainForm::StartPick(Attribute attribute)
{
    // A second start before a colour arrives replaces the row that was waiting.
    m_pickingFor = attribute;
}

void MainForm::TakePickedColour(Rgb colour)
{
    // The waiting row is cleared as it is read, so a second colour from the same pick, or one that
    // arrives after CancelPick, changes nothing.
    if (const std::optional<Attribute> attribute = std::exchange(m_pickingFor, std::nullopt)) {
        TakeColour(*attribute, colour);
        m_view.ShowNote("Took " + NameOf(*attribute) +
                        " from the screen: " + HexColourText(m_model.HexCode(*attribute)) + ".");
        recordStep("Pick from screen for " + NameOf(*attribute));
    }
}

void MainForm::CancelPick()
{
    m_pickingFor.reset();
}

MainForm::TakenNote MainForm::TakeColours(std::string_view text, const std::string &source,
                                          const std::string &step, ColourScheme scheme)
{
    // Text without a file has no FilePage to supply its options, so only the scheme is set.
    return takeColours(text, source, step, {scheme == ColourScheme::Dark, nullptr});
}

MainForm::TakenNote MainForm::takeColours(std::string_view text, const std::string &source,
                                          const std::string &step, const ReadOptions &options)
{
    const PageColours found = ReadPageColours(text, options);
    TakenNote note;
    // A row the text does not set keeps its colour: a page with only TEXT and LINK leaves the
    // other three as they were.
    for (Attribute attribute : AllAttributes)
        if (const std::optional<Rgb> &colour = found.attributes[IndexOf(attribute)].colour) {
            TakeColour(attribute, *colour);
            note.taken[IndexOf(attribute)] = true;
            note.tookAny = true;
        }
    note.text = ComposeTakenNote(found, source);
    note.unreadable = found.refusal.has_value();
    // The light reading is made only to compare the two; none of its colours are taken. A refused
    // text is not read a second time.
    if (options.dark && !note.unreadable) {
        ReadOptions light = options;
        light.dark = false;
        const PageColours lightFound = ReadPageColours(text, light);
        // Two unset colours compare equal, so a page that sets no colour in either scheme gets
        // this line as well.
        if (std::equal(found.attributes.begin(), found.attributes.end(), lightFound.attributes.begin(),
                       [](const FoundColour &dark, const FoundColour &shown) {
                           return dark.colour == shown.colour;
                       }))
            note.text +=
                "\nThe dark reading is the same as the light one: the page has no dark scheme of its own.";
    }
    // One step covers the whole text, and it is handed over after the last row so that the lists
    // follow all the new colours.
    recordStep(step);
    return note;
}

MainForm::TakenNote MainForm::TakeColoursFromFile(const std::string &path, const std::string &shownName,
                                                  const std::string &step, ColourScheme scheme)
{
    // A file's name may hold any byte but '/' and NUL, a line break or an escape sequence too.
    const std::string shown = OneLineText(shownName);
    FilePage page(path);
    // A failed read leaves the colours, the history and m_textRead alone. The folder is added
    // where the shown name is not the path itself, and the last value marks the note as
    // unreadable.
    if (!page.Error().empty())
        return {(shownName == path ? shown : shown + " in " + OneLineText(FolderOf(path))) +
                    " could not be read: " + page.Error() + ".",
                false,
                {},
                true};
    // Kept exactly as read, since SaveIntoLastFile compares it with the file's text. The caller
    // has to pass it to rememberFile before another file is read.
    m_textRead = page.Text();
    return takeColours(page.Text(), shown, step, page.Options(scheme == ColourScheme::Dark));
}

void MainForm::PasteColours(std::string_view clipboardText, ColourScheme scheme)
{
    const bool dark = scheme == ColourScheme::Dark;
    // Pasted text does not replace m_lastFile, so saving and reading again still mean the file
    // read before it.
    showTakenNote(TakeColours(clipboardText,
                              dark ? "the clipboard, read in the dark scheme" : "the clipboard",
                              dark ? "Paste colours (dark scheme)" : "Paste colours", scheme));
}

void MainForm::DropText(std::string_view text)
{
    showTakenNote(TakeColours(text, "the dropped text", "Drop text"));
}

bool MainForm::OpenFile(const std::string &path, const std::string &shownName, ColourScheme scheme)
{
    const bool dark = scheme == ColourScheme::Dark;
    const TakenNote note =
        TakeColoursFromFile(path, dark ? shownName + ", read in the dark scheme" : shownName,
                            "Open " + shownName + (dark ? " (dark scheme)" : ""), scheme);
    // This has to follow the take: the colours in the window at this moment become the ones a
    // later save compares with.
    rememberFile(note, path, shownName, scheme);
    showTakenNote(note);
    // False also for a page that was read but sets no colour; such a page is remembered all the
    // same.
    return note.tookAny;
}

void MainForm::ReadLastFileInDarkScheme()
{
    readLastFile(true);
}

void MainForm::ReadLastFileAgain()
{
    readLastFile(false);
}

void MainForm::readLastFile(bool inDarkScheme)
{
    if (!m_lastFile)
        return m_view.ShowNote("No page has been opened or dropped yet to read again.");
    // These are copies. rememberFile assigns a new m_lastFile while both names are in use, and
    // references into the old one would change under it.
    const auto [path, shownName] = std::pair(m_lastFile->path, m_lastFile->shownName);
    // A plain repeat keeps the scheme of the last reading, so after a dark reading "Read again" is
    // dark too.
    const ColourScheme reading = inDarkScheme ? ColourScheme::Dark : m_lastFile->scheme;
    const bool dark = reading == ColourScheme::Dark;
    const std::string step = inDarkScheme ? " in the dark scheme" : dark ? " again (dark scheme)" : " again";
    const TakenNote note =
        TakeColoursFromFile(path, shownName + (dark ? ", read again in the dark scheme" : ", read again"),
                            "Read " + shownName + step, reading);
    rememberFile(note, path, shownName, reading);
    showTakenNote(note);
}

void MainForm::rememberFile(const TakenNote &note, const std::string &path, const std::string &shownName,
                            ColourScheme scheme)
{
    // An unreadable or refused file leaves the earlier one in place. All five colours are stored,
    // those the page does not set included, so that a save can tell which rows the user changed
    // since.
    if (!note.unreadable)
        m_lastFile = LastFile{path, shownName, std::move(m_textRead), scheme, colours()};
}

void MainForm::SaveIntoLastFile()
{
    if (!m_lastFile)
        return m_view.ShowNote("No page has been opened or dropped yet to save the colours into.");
    // A reference, so that what is stored after a successful save goes into m_lastFile itself.
    LastFile &file = *m_lastFile;
    const std::string shown = OneLineText(file.shownName);
    const std::string changedOnDisk =
        shown + " changed on disk since it was read: nothing was written.\n"
                "Read it again (Copy Code's menu, Read again) to start from what it holds now.";
    FilePage page(file.path);
    if (!page.Error().empty())
        return m_view.ShowNote(shown + " could not be read: " + page.Error() + ". Nothing was written.");
    // The new text is worked out from the remembered one, so writing it over a file that now holds
    // something else would lose that other change. SavePage can still report the same for a change
    // made after this point.
    if (page.Text() != file.text)
        return m_view.ShowNote(changedOnDisk);
    const std::array<Rgb, 5> now = colours();
    ColoursToWrite changed;
    // Only rows that differ from the remembered colours are filled in. If LINK went from #0000EE
    // to #0000FF, one entry is set and four stay empty; a colour changed and then changed back is
    // not written.
    for (std::size_t attribute = 0; attribute < now.size(); ++attribute)
        if (now[attribute] != file.colours[attribute])
            changed[attribute] = now[attribute];
    const bool dark = file.scheme == ColourScheme::Dark;
    // The page is written for the scheme it was last read in, so colours taken from the dark
    // reading do not go into the light one.
    const WrittenPage written = WriteColoursIntoPage(file.text, changed, page.Options(dark));
    // With any other outcome the disk is not touched, and the closing note tells why.
    if (written.outcome == WrittenPage::Outcome::Written) {
        const SavedPage saved = SavePage(file.path, file.text, written.text);
        if (saved.outcome == SavedPage::Outcome::ChangedOnDisk)
            return m_view.ShowNote(changedOnDisk);
        if (saved.outcome != SavedPage::Outcome::Saved)
            return m_view.ShowNote(shown + " could not be written: " + SaveProblemText(saved) +
                                   ". The page is as it was; the colours stay in the window.");
        // What was written becomes the new base, and only once the save has succeeded. With the
        // old text still here, the next save would find the file changed on disk and refuse.
        file.text = written.text;
        file.colours = now;
    }
    m_view.ShowNote(WrittenPageNote(written, shown, dark));
}

bool MainForm::OpenStandardInput(const PageFile &input)
{
    if (!input.Read()) {
        m_view.ShowNote("Standard input could not be read: " + FileProblemText(input) + ".");
        return false;
    }
    // Standard input has no path to go back to, so it is not remembered for saving or reading
    // again.
    const TakenNote note = TakeColours(input.text, "standard input", "Open standard input");
    showTakenNote(note);
    return note.tookAny;
}

void MainForm::DropFile(const std::string &path, const std::string &shownName, int filesDropped)
{
    takeFile(path, shownName, filesDropped, "Drop ", "dropped", ColourScheme::Light);
}

void MainForm::PasteFile(const std::string &path, const std::string &shownName, int filesCopied,
                         ColourScheme scheme)
{
    takeFile(path, shownName, filesCopied, "Paste ", "copied", scheme);
}

void MainForm::takeFile(const std::string &path, const std::string &shownName, int files,
                        const char *stepVerb, const char *participle, ColourScheme scheme)
{
    const bool dark = scheme == ColourScheme::Dark;
    TakenNote note = TakeColoursFromFile(path, dark ? shownName + ", read in the dark scheme" : shownName,
                                         stepVerb + shownName + (dark ? " (dark scheme)" : ""), scheme);
    // Remembered before the line about the other files is added; that line is for the user only.
    rememberFile(note, path, shownName, scheme);
    // Only one path arrives here, whatever the count: with 3 files dropped the note ends "Of the 3
    // files dropped, only" that one "was read."
    if (files > 1)
        note.text += "\nOf the " + std::to_string(files) + " files " + participle + ", only " +
                     OneLineText(shownName) + " was read.";
    showTakenNote(note);
}

void MainForm::DropUnreadable(const std::string &shownName, const std::string &reason)
{
    // Nothing was read, so the colours, the history and the last file stay as they are.
    m_view.ShowNote(shownName + " could not be read: " + reason + ".");
}

void MainForm::PasteColour(Attribute attribute, std::string_view clipboardText)
{
    takeOneColour(attribute, clipboardText, "the clipboard", "Paste colour into " + NameOf(attribute));
}

void MainForm::DropColour(Attribute attribute, std::string_view text)
{
    takeOneColour(attribute, text, "the dropped text", "Drop on " + NameOf(attribute));
}

void MainForm::takeOneColour(Attribute attribute, std::string_view text, const std::string &source,
                             const std::string &step)
{
    // A colour that is partly transparent is blended with what lies below it: white for BGCOLOR,
    // the present background for the other rows. Half-transparent black as TEXT becomes a mid grey
    // on white but stays black on black.
    const Rgb below = attribute == Attribute::BGCOLOR
                          ? Rgb{255, 255, 255}
                          : RgbOfColourValue(m_model.ColourValue(Attribute::BGCOLOR));
    const SingleColour read = ReadSingleColour(text, below);
    if (!read.colour) {
        // The quotation leaves out the blanks around the text: in "  bad " the start is 2 and the
        // last character is at 4, so 3 are quoted. An empty or blank text finds no start and is
        // not quoted at all.
        const std::size_t start = text.find_first_not_of(" \t\r\n\f");
        const std::string quoted =
            start == std::string_view::npos
                ? std::string()
                : " (" + Quoted(text.substr(start, text.find_last_not_of(" \t\r\n\f") + 1 - start)) + ")";
        return m_view.ShowNote("Nothing taken for " + NameOf(attribute) + " from " + source + quoted + ": " +
                               read.problem + ".");
    }
    TakeColour(attribute, *read.colour);
    recordStep(step);
    std::string note = "Took " + NameOf(attribute) + " from " + source;
    if (read.blended)
        note += attribute == Attribute::BGCOLOR ? ", as seen over white" : ", as seen over the background";
    m_view.ShowNote(note + ".");
}

void MainForm::showTakenNote(const TakenNote &note)
{
    m_view.ShowNote(note.text);
}

// Works out the way to make a row readable without changing anything. At most one of the two
// colours is set: the row's own where one exists, else a new background. Neither is set for
// BGCOLOR or when nothing helps.
MainForm::ReadableChoice MainForm::ReadableChoiceFor(Attribute row, ReadableLevel level) const
{
    const std::array<Rgb, 5> shown = colours();
    ReadableChoice choice;
    if (row == Attribute::BGCOLOR)
        return choice;
    choice.colour = NearestReadable(shown[IndexOf(row)], NeedsOfRow(row, shown, level));
    // For TEXT the search ends here, and moving the background is not offered.
    if (choice.colour || row == Attribute::TEXT)
        return choice;
    // A background that already lets the link read on it is no way out: what fails then is
    // the link against the body text, which the background does not change.
    const Rgb background = shown[IndexOf(Attribute::BGCOLOR)];
    if (const std::optional<Rgb> moved = NearestReadable(background, BackgroundNeedsFor(row, shown, level));
        moved != background)
        choice.background = moved;
    return choice;
}

void MainForm::MakeReadable(Attribute row, ReadableLevel level)
{
    const char *levelName = level == ReadableLevel::AA ? "AA" : "AAA";
    const ReadableChoice choice = ReadableChoiceFor(row, level);
    // Read before TakeColour, which overwrites it, because the note shows the old code and the
    // new.
    const std::string before = HexColourText(m_model.HexCode(row));
    if (choice.colour) {
        // A colour that already meets its needs is its own nearest one, so equality means there is
        // nothing to change and no step to record.
        if (*choice.colour == colours()[IndexOf(row)])
            return m_view.ShowNote(NameOf(row) + " already reads at " + levelName + ".");
        TakeColour(row, *choice.colour);
        recordStep("Make readable for " + NameOf(row));
        return m_view.ShowNote("Made " + NameOf(row) + " readable at " + levelName + ": " + before +
                               " is now " + HexColourText(m_model.HexCode(row)) + ".");
    }
    if (choice.background) {
        const std::string backgroundBefore = HexColourText(m_model.HexCode(Attribute::BGCOLOR));
        TakeColour(Attribute::BGCOLOR, *choice.background);
        // The step carries the row the user asked for, although it is BGCOLOR that moved.
        recordStep("Make readable for " + NameOf(row));
        std::string note = "No colour of " + NameOf(row) + "'s hue reads at " + levelName +
                           " on this background, so BGCOLOR moved: " + backgroundBefore + " is now " +
                           HexColourText(m_model.HexCode(Attribute::BGCOLOR)) + ".";
        // Read again after the background has moved. The new background helps the row against
        // itself but leaves its contrast with the body text as it was, so the row's full needs are
        // tested once more.
        const std::array<Rgb, 5> shown = colours();
        if (!ReachesAll(shown[IndexOf(row)], NeedsOfRow(row, shown, level)))
            note += " " + NameOf(row) + " is still under 3:1 against the body text.";
        return m_view.ShowNote(note);
    }
    m_view.ShowNote("Nothing makes " + NameOf(row) + " readable at " + levelName +
                    ": no colour of its hue reads on this background and against this body text, and no "
                    "background lets it.");
}

void MainForm::TellContrast(Attribute row)
{
    // The ratios come from the model's colours, so a value still being typed in a box does not
    // count.
    const std::array<Rgb, 5> shown = colours();
    const auto ratio = [&shown](Attribute first, Attribute second) {
        return ContrastRatio(ColourValueOf(shown[IndexOf(first)]), ColourValueOf(shown[IndexOf(second)]));
    };
    // The background has no single partner, so its note gives four ratios, one for each colour
    // shown on it. Another row is measured against the background and, unless it is TEXT itself,
    // against TEXT.
    if (row == Attribute::BGCOLOR) {
        std::string note = "On the background:";
        for (Attribute sample : {Attribute::TEXT, Attribute::LINK, Attribute::ALINK, Attribute::VLINK})
            note += (sample == Attribute::TEXT ? " " : ", ") + NameOf(sample) + " " +
                    ContrastVerdictText(ratio(sample, Attribute::BGCOLOR));
        return m_view.ShowNote(note + ".");
    }
    std::string note =
        NameOf(row) + " on the background: " + ContrastVerdictText(ratio(row, Attribute::BGCOLOR));
    if (row != Attribute::TEXT)
        note += "; against the body text: " + LinkToTextVerdictText(ratio(row, Attribute::TEXT));
    m_view.ShowNote(note + ".");
}

// Nothing happens when the history has no step to go back to. The snapshot is shown without
// recordStep, as going back would otherwise become a step of its own.
void MainForm::Undo()
{
    if (const std::optional<FormSnapshot> shown = m_history.Undo())
        show(*shown);
}

void MainForm::Redo()
{
    if (const std::optional<FormSnapshot> shown = m_history.Redo())
        show(*shown);
}

std::array<Rgb, 5> MainForm::colours() const
{
    std::array<Rgb, 5> shown;
    for (Attribute attribute : AllAttributes)
        shown[IndexOf(attribute)] = RgbOfColourValue(m_model.ColourValue(attribute));
    return shown;
}

FormSnapshot MainForm::snapshot() const
{
    FormSnapshot shown;
    for (Attribute attribute : AllAttributes)
        shown.rows[IndexOf(attribute)] = {m_model.State(attribute), m_shown.BoxTexts(attribute),
                                          m_shown.NameIndex(attribute)};
    return shown;
}

// The lists show their step's entries again, so a colour taken while a list had the
// focus no longer outlasts leaving it.
void MainForm::show(const FormSnapshot &shown)
{
    for (Attribute attribute : AllAttributes) {
        const FormSnapshot::Row &row = shown.rows[IndexOf(attribute)];
        // The box texts go back together with the state, so a box shows the writing it had at that
        // step and not a fresh one of the same value.
        m_model.Restore(attribute, row.state, row.boxTexts);
        m_shown.SelectColourName(attribute, row.nameIndex);
    }
}

// Each list shows the entry of its row's colour, or nothing where no entry has it.
void MainForm::showColourName(Attribute attribute)
{
    // The entry the list stands on is preferred, so it stays as long as it still has the row's
    // colour.
    const int shown = EntryShowing(attribute, m_model.ColourValue(attribute), m_shown.NameIndex(attribute));
    const std::string_view text = shown >= 0 ? DisplayText(attribute, shown) : std::string_view();
    // The text is compared as well as the index, because the user may have typed over an entry
    // without choosing another. A list that is already right is not set again: NameListChosen
    // counts from the last time the program set it, and a choice not yet applied would be
    // forgotten.
    if (shown != m_shown.NameIndex(attribute) || m_view.ReadNameListText(attribute) != text)
        m_shown.SelectColourName(attribute, shown);
}

void MainForm::recordStep(std::string name)
{
    // All five lists are brought into line, not just the changed row's, and before the snapshot is
    // taken; otherwise the step would store an outdated entry and Undo would show it again.
    for (Attribute attribute : AllAttributes)
        showColourName(attribute);
    m_history.Record(std::move(name), snapshot());
}
