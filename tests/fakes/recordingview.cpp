/*
 * Plays the window's controls in memory: what the form shows is stored per attribute, and what it
 * reads comes from the same arrays. The form's calls are mostly logged as text, while the
 * functions that act for the user leave no entry. A flag per list tells a choice by the user from
 * a selection by the program, which clears it. Taking the log also empties it, so a test can drop
 * the part it is not interested in.
 */
#include "recordingview.h"

#include <algorithm>
#include <utility>

const char *NameOf(Attribute attribute)
{
    // Indexed by the attribute's position, so the order here must follow the enumeration's.
    static constexpr const char *Names[] = {"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};
    return Names[IndexOf(attribute)];
}

const char *NameOf(Component component)
{
    static constexpr const char *Names[] = {"Red", "Green", "Blue"};
    return Names[IndexOf(component)];
}

std::string RecordingView::ReadComponentText(Attribute attribute, Component component) const
{
    log(std::string("Read(") + NameOf(attribute) + "," + NameOf(component) + ")");
    return m_boxes[IndexOf(attribute)][IndexOf(component)];
}

void RecordingView::ShowComponentText(Attribute attribute, Component component, const std::string &text)
{
    log(std::string("ShowText(") + NameOf(attribute) + "," + NameOf(component) + "," + text + ")");
    m_boxes[IndexOf(attribute)][IndexOf(component)] = text;
}

void RecordingView::ShowCode(Attribute attribute, const std::string &code)
{
    log(std::string("ShowCode(") + NameOf(attribute) + "," + code + ")");
    m_codes[IndexOf(attribute)] = code;
}

void RecordingView::ShowColour(Attribute attribute, std::int32_t colourValue)
{
    log(std::string("ShowColour(") + NameOf(attribute) + "," + std::to_string(colourValue) + ")");
    m_colours[IndexOf(attribute)] = colourValue;
}

void RecordingView::AddColourName(Attribute attribute, const std::string &text)
{
    // Not logged, so filling the lists does not swamp the log of a load.
    m_names[IndexOf(attribute)].push_back(text);
}

void RecordingView::SelectColourName(Attribute attribute, int index)
{
    log(std::string("Select(") + NameOf(attribute) + "," + std::to_string(index) + ")");
    m_selected[IndexOf(attribute)] = index;
    // A selection made by the program ends any choice of the user's that was still waiting.
    m_chosen[IndexOf(attribute)] = false;
    const auto &names = m_names[IndexOf(attribute)];
    // As a list shows no text when it is put on no entry.
    m_listTexts[IndexOf(attribute)] = index >= 0 && static_cast<std::size_t>(index) < names.size()
                                          ? names[static_cast<std::size_t>(index)]
                                          : "";
}

int RecordingView::ReadNameIndex(Attribute attribute) const
{
    log(std::string("ReadNameIndex(") + NameOf(attribute) + ")");
    return m_selected[IndexOf(attribute)];
}

void RecordingView::Type(Attribute attribute, Component component, const std::string &text)
{
    box(attribute, component) = text;
}

void RecordingView::TypeName(Attribute attribute, const std::string &text)
{
    const auto &names = m_names[IndexOf(attribute)];
    // The match is exact, and with equal entries the first one wins. A text that matches nothing
    // selects -1 but stays as the list's text, where the form can still read it.
    const auto found = std::find(names.begin(), names.end(), text);
    m_selected[IndexOf(attribute)] = found == names.end() ? -1 : static_cast<int>(found - names.begin());
    m_listTexts[IndexOf(attribute)] = text;
    m_chosen[IndexOf(attribute)] = true;
}

void RecordingView::ChooseName(Attribute attribute, int index)
{
    // Borrows SelectColourName with the log off, as this is the user's doing. The earlier setting
    // is put back, not simply true, so a test that turned logging off keeps it off.
    const bool wasLogging = std::exchange(logging, false);
    SelectColourName(attribute, index);
    logging = wasLogging;
    // Must come after SelectColourName, which clears the flag.
    m_chosen[IndexOf(attribute)] = true;
}

bool RecordingView::NameListChosen(Attribute attribute) const
{
    // Not logged, so a test of the log does not see the form asking this or reading the list's
    // text.
    return m_chosen[IndexOf(attribute)];
}

std::string RecordingView::ReadNameListText(Attribute attribute) const
{
    return m_listTexts[IndexOf(attribute)];
}

void RecordingView::ShowNote(const std::string &note)
{
    log("ShowNote(" + note + ")");
    m_notes.push_back(note);
}

std::string &RecordingView::box(Attribute attribute, Component component)
{
    return m_boxes[IndexOf(attribute)][IndexOf(component)];
}

std::string RecordingView::takeLog()
{
    std::string joined;
    for (const std::string &entry : m_log)
        joined += (joined.empty() ? "" : " ") + entry;
    m_log.clear();
    return joined;
}

// Const because the reading functions log too; m_log is mutable for that reason.
void RecordingView::log(std::string entry) const
{
    if (logging)
        m_log.push_back(std::move(entry));
}
