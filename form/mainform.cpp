#include "mainform.h"

#include "bodytag.h"
#include "clipboard.h"
#include "formview.h"
#include "namedcolourselection.h"
#include "pagecolourreader.h"
#include "pagefile.h"
#include "textconversions.h"
#include "windowplacement.h"

#include <cctype>
#include <utility>

namespace {

constexpr const char *AttributeNames[] = {"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};

std::string Capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string NoteOn(const PageColours &found, const std::string &source)
{
    if (!found.refusal.empty())
        return (source.starts_with("the ") ? Capitalised(source) : source) +
               " could not be read: " + found.refusal + ".";
    std::string taken;
    std::string problems;
    for (Attribute attribute : AllAttributes) {
        const FoundColour &colour = found.attributes[IndexOf(attribute)];
        const std::string name = AttributeNames[IndexOf(attribute)];
        if (colour.colour) {
            if (!taken.empty())
                taken += ", ";
            taken += name;
        } else if (!colour.problem.empty()) {
            problems.append(" ").append(name).append(" ").append(colour.problem).append(".");
        }
    }
    if (taken.empty())
        return "No colours found in " + source + "." + problems;
    return "Took " + taken + " from " + source + "." + problems;
}

} // namespace

MainForm::MainForm(FormView &view, Clipboard &clipboard, WindowPlacement &placement)
    : m_view(view)
    , m_clipboard(clipboard)
    , m_placement(placement)
    , m_model(view)
{}

void MainForm::Load()
{
    CentreOnScreen(m_placement);
    m_model.ResetDefaults();
    for (Attribute attribute : AllAttributes)
        FillColourNames(m_view, attribute);
}

void MainForm::LeaveComponentBox(Attribute attribute, Component component)
{
    m_model.EnterComponent(attribute, component);
}

void MainForm::LeaveNameList(Attribute attribute)
{
    const std::optional<std::string> textAtTake =
        std::exchange(m_listTextAtTake[IndexOf(attribute)], std::nullopt);
    if (textAtTake && *textAtTake == m_view.ReadNameListText(attribute))
        return;
    ApplyColourName(m_model, attribute, m_view.ReadNameIndex(attribute));
}

void MainForm::ClickCopy()
{
    CopyCode(m_model, m_clipboard);
}

void MainForm::ClickResetDefaults()
{
    m_model.ResetDefaults();
    for (Attribute attribute :
         {Attribute::ALINK, Attribute::BGCOLOR, Attribute::TEXT, Attribute::LINK, Attribute::VLINK})
        m_view.SelectColourName(attribute, 0);
}

void MainForm::CopyCss()
{
    std::array<std::string, 5> codes;
    for (Attribute attribute : AllAttributes)
        codes[IndexOf(attribute)] = m_model.HexCode(attribute);
    m_clipboard.ClearClipboard();
    m_clipboard.PutClipboardText(ComposeCss(codes));
}

void MainForm::CopyHexCode(Attribute attribute)
{
    m_clipboard.ClearClipboard();
    m_clipboard.PutClipboardText(HexColourText(m_model.HexCode(attribute)));
}

void MainForm::CopyRgb(Attribute attribute)
{
    const std::int32_t colour = m_model.ColourValue(attribute);
    m_clipboard.ClearClipboard();
    m_clipboard.PutClipboardText(RgbFunctionText(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

void MainForm::TakeColour(Attribute attribute, Rgb colour)
{
    m_model.SetComponentTexts(
        attribute, {DecimalWriting(colour.red), DecimalWriting(colour.green), DecimalWriting(colour.blue)});
    if (std::optional<std::string> listText = m_view.FocusedNameListText(attribute))
        m_listTextAtTake[IndexOf(attribute)] = std::move(listText);
}

void MainForm::StartPick(Attribute attribute)
{
    m_pickingFor = attribute;
}

void MainForm::TakePickedColour(Rgb colour)
{
    if (const std::optional<Attribute> attribute = std::exchange(m_pickingFor, std::nullopt)) {
        TakeColour(*attribute, colour);
        m_view.ShowNote(std::string("Took ") + AttributeNames[IndexOf(*attribute)] +
                        " from the screen: " + HexColourText(m_model.HexCode(*attribute)) + ".");
    }
}

void MainForm::CancelPick()
{
    m_pickingFor.reset();
}

MainForm::TakenNote MainForm::TakeColours(std::string_view text, const std::string &source,
                                          [[maybe_unused]] ColourScheme scheme)
{
    // The reader knows one reading, a light desktop's: this is where the scheme goes to it.
    const PageColours found = ReadPageColours(text);
    TakenNote note;
    for (Attribute attribute : AllAttributes)
        if (const std::optional<Rgb> &colour = found.attributes[IndexOf(attribute)].colour) {
            TakeColour(attribute, *colour);
            note.taken[IndexOf(attribute)] = true;
            note.tookAny = true;
        }
    note.text = NoteOn(found, source);
    return note;
}

MainForm::TakenNote MainForm::TakeColoursFromFile(const std::string &path, const std::string &shownName,
                                                  ColourScheme scheme)
{
    const PageFile page = ReadPageFile(path);
    if (!page.error.empty())
        return {shownName + " could not be read: " + page.error + ".", false, {}};
    return TakeColours(page.text, shownName, scheme);
}

void MainForm::PasteColours(std::string_view clipboardText)
{
    showTakenNote(TakeColours(clipboardText, "the clipboard"));
}

void MainForm::DropText(std::string_view text)
{
    showTakenNote(TakeColours(text, "the dropped text"));
}

bool MainForm::OpenFile(const std::string &path, const std::string &shownName)
{
    const TakenNote note = TakeColoursFromFile(path, shownName);
    showTakenNote(note);
    return note.tookAny;
}

void MainForm::DropUnreadable(const std::string &shownName, const std::string &reason)
{
    m_view.ShowNote(shownName + " could not be read: " + reason + ".");
}

void MainForm::showTakenNote(const TakenNote &note)
{
    m_view.ShowNote(note.text);
}
