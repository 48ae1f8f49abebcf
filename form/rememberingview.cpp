/*
 * Stands between the form and the window, passing each call on. Box texts and the selected list
 * index are kept per attribute on the way; codes, colours and added names are not.
 */
#include "rememberingview.h"

RememberingView::RememberingView(ColourView &window)
    : m_window(window)
{}

std::string RememberingView::ReadComponentText(Attribute attribute, Component component) const
{
    std::string text = m_window.ReadComponentText(attribute, component);
    // Text typed by the user reaches the memory only through a read, so the read stores it as
    // well.
    m_boxTexts[IndexOf(attribute)][IndexOf(component)] = text;
    return text;
}

void RememberingView::ShowComponentText(Attribute attribute, Component component, const std::string &text)
{
    m_boxTexts[IndexOf(attribute)][IndexOf(component)] = text;
    m_window.ShowComponentText(attribute, component, text);
}

void RememberingView::ShowCode(Attribute attribute, const std::string &code)
{
    m_window.ShowCode(attribute, code);
}

void RememberingView::ShowColour(Attribute attribute, std::int32_t colourValue)
{
    m_window.ShowColour(attribute, colourValue);
}

void RememberingView::AddColourName(Attribute attribute, const std::string &text)
{
    m_window.AddColourName(attribute, text);
}

void RememberingView::SelectColourName(Attribute attribute, int index)
{
    m_nameIndexes[IndexOf(attribute)] = index;
    m_window.SelectColourName(attribute, index);
}

int RememberingView::ReadNameIndex(Attribute attribute) const
{
    // Comes straight from the window and leaves m_nameIndexes as SelectColourName set it.
    return m_window.ReadNameIndex(attribute);
}
