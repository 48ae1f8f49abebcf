#include "pageprinter.h"

#include "pagecolourreader.h"
#include "pagetext.h"

#include <cstdio>

PagePrinter::PagePrinter(Format format, ColourScheme scheme)
    : m_format(format)
    , m_scheme(scheme)
    , m_form(*this, *this, *this)
{}

PagePrinter::Printed PagePrinter::PrintFile(const std::string &path)
{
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
    const std::string source = "standard input";
    std::string text;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        text.append(buffer, count);
        if (text.size() > LargestPage)
            return printed(
                {"Standard input could not be read: " + std::string(TooLargeText) + ".", false, {}});
    }
    if (std::ferror(stdin))
        return printed({"Standard input could not be read.", false, {}});
    return PrintText(text, source);
}

PagePrinter::Printed PagePrinter::printed(MainForm::TakenNote note)
{
    if (m_format == Format::Tag)
        m_form.ClickCopy();
    else
        m_form.CopyCss();
    return {m_copied, std::move(note.text), note.tookAny};
}

std::string PagePrinter::ReadComponentText(Attribute attribute, Component component) const
{
    return m_boxes[IndexOf(attribute)][IndexOf(component)];
}

void PagePrinter::ShowComponentText(Attribute attribute, Component component, const std::string &text)
{
    m_boxes[IndexOf(attribute)][IndexOf(component)] = text;
}
