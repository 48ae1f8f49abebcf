/*
 * Runs the form with this object as its view, clipboard and placement, so a page's colours come
 * out as text without a window. A print sets the defaults, lets the form take the page's colours
 * and then has it copy them. The copy arrives in m_copied, which becomes the output.
 */
#include "pageprinter.h"

#include "files/pagefile.h"

PagePrinter::PagePrinter(Format format, ColourScheme scheme)
    : m_format(format)
    , m_scheme(scheme)
    , m_form(*this, *this, *this)
{}

PagePrinter::Printed PagePrinter::PrintFile(const std::string &path)
{
    // The form is kept between prints, so without this an attribute the page leaves unset would
    // show the previous page's colour.
    m_form.ClickResetDefaults();
    return printed(m_form.TakeColoursFromFile(path, path, "Print " + path, m_scheme));
}

PagePrinter::Printed PagePrinter::PrintText(std::string_view text, const std::string &source)
{
    m_form.ClickResetDefaults();
    return printed(m_form.TakeColours(text, source, "Print " + source, m_scheme));
}

PagePrinter::Printed PagePrinter::PrintStandardInput()
{
    const PageFile input = ReadStandardInput();
    if (!input.Read())
        return printed(
            {"Standard input could not be read: " + FileProblemText(input) + ".", false, {}, true});
    return PrintText(input.text, "standard input");
}

PagePrinter::Printed PagePrinter::printed(MainForm::TakenNote note)
{
    // Returns before any copy, so the output stays empty instead of holding the defaults.
    if (note.unreadable)
        return {{}, std::move(note.text), Outcome::Unreadable};
    if (m_format == Format::Tag)
        m_form.ClickCopy();
    else
        m_form.CopyCss();
    return {m_copied, std::move(note.text), note.tookAny ? Outcome::Took : Outcome::NothingTaken};
}

std::string PagePrinter::ReadComponentText(Attribute attribute, Component component) const
{
    return m_boxes[IndexOf(attribute)][IndexOf(component)];
}

void PagePrinter::ShowComponentText(Attribute attribute, Component component, const std::string &text)
{
    m_boxes[IndexOf(attribute)][IndexOf(component)] = text;
}
