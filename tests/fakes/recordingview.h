#pragma once

#include "formview.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A view that keeps what the model shows, like the window's controls do, and logs each
// call as text, e.g. "ShowCode(TEXT,C80000)", so a test can check a whole sequence.
class RecordingView : public FormView {
public:
    std::string ReadComponentText(Attribute attribute, Component component) const override;
    void ShowComponentText(Attribute attribute, Component component, const std::string &text) override;
    void ShowCode(Attribute attribute, const std::string &code) override;
    void ShowColour(Attribute attribute, std::int32_t colourValue) override;
    void AddColourName(Attribute attribute, const std::string &text) override;
    void SelectColourName(Attribute attribute, int index) override;
    int ReadNameIndex(Attribute attribute) const override;
    bool NameListChosen(Attribute attribute) const override;
    std::string ReadNameListText(Attribute attribute) const override;
    void ShowNote(const std::string &note) override;

    // What the user does: typing replaces a box's text, typing a list's text selects the
    // entry with that text, or none, and choosing an entry selects it; either counts as
    // choosing until the program sets the list.
    void Type(Attribute attribute, Component component, const std::string &text);
    void TypeName(Attribute attribute, const std::string &text);
    void ChooseName(Attribute attribute, int index);

    std::string &box(Attribute attribute, Component component);
    const std::string &box(Attribute attribute, Component component) const
    {
        return m_boxes[IndexOf(attribute)][IndexOf(component)];
    }
    const std::string &code(Attribute attribute) const { return m_codes[IndexOf(attribute)]; }
    std::int32_t colour(Attribute attribute) const { return m_colours[IndexOf(attribute)]; }
    const std::vector<std::string> &names(Attribute attribute) const { return m_names[IndexOf(attribute)]; }
    int selected(Attribute attribute) const { return m_selected[IndexOf(attribute)]; }
    const std::string &listText(Attribute attribute) const { return m_listTexts[IndexOf(attribute)]; }
    const std::vector<std::string> &notes() const { return m_notes; }

    // The calls since the last take, joined by spaces.
    std::string takeLog();
    bool logging = true;

private:
    void log(std::string entry) const;

    std::array<std::array<std::string, 3>, 5> m_boxes;
    std::array<std::string, 5> m_codes;
    std::array<std::int32_t, 5> m_colours{};
    std::array<std::vector<std::string>, 5> m_names;
    std::array<int, 5> m_selected{-1, -1, -1, -1, -1};
    std::array<std::string, 5> m_listTexts;
    std::array<bool, 5> m_chosen{};
    std::vector<std::string> m_notes;
    mutable std::vector<std::string> m_log;
};

const char *NameOf(Attribute attribute);
const char *NameOf(Component component);
