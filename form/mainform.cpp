#include "mainform.h"

#include "bodytag.h"
#include "clipboard.h"
#include "colourview.h"
#include "csskeywords.h"
#include "foldersheetloader.h"
#include "namedcolourselection.h"
#include "pagecolourreader.h"
#include "pagefile.h"
#include "takennote.h"
#include "textconversions.h"
#include "windowplacement.h"

MainForm::MainForm(ColourView &view, Clipboard &clipboard, WindowPlacement &placement)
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
}

MainForm::TakenNote MainForm::TakeColours(std::string_view text, const std::string &source, bool dark)
{
    return takeColours(text, source, {dark, nullptr});
}

MainForm::TakenNote MainForm::takeColours(std::string_view text, const std::string &source,
                                          const ReadOptions &options)
{
    const PageColours found = ReadPageColours(text, options);
    TakenNote note;
    for (Attribute attribute : AllAttributes)
        if (const std::optional<Rgb> &colour = found.attributes[IndexOf(attribute)].colour) {
            TakeColour(attribute, *colour);
            note.taken[IndexOf(attribute)] = true;
            note.tookAny = true;
        }
    note.text = ComposeTakenNote(found, source);
    return note;
}

MainForm::TakenNote MainForm::TakeColoursFromFile(const std::string &path, const std::string &shownName,
                                                  bool dark)
{
    const PageFile page = ReadPageFile(path);
    if (!page.error.empty())
        return {shownName + " could not be read: " + page.error + ".", false, {}};
    FolderSheetLoader loader(path);
    // A style sheet's comments may quote markup, as "<body class=x>": it is no page.
    const bool styleSheet =
        path.size() >= 4 && EqualsLowerAscii(std::string_view(path).substr(path.size() - 4), ".css");
    return takeColours(page.text, shownName, {dark, &loader, styleSheet});
}
