#pragma once

#include "colourview.h"

#include <array>
#include <string>

// Passes every call on to the window and keeps what the boxes and lists last showed, as
// the model wrote or read it: so the form can tell what the window shows without asking
// the window again.
class RememberingView : public ColourView {
public:
    explicit RememberingView(ColourView &window);

    std::string ReadComponentText(Attribute attribute, Component component) const override;
    void ShowComponentText(Attribute attribute, Component component, const std::string &text) override;
    void ShowCode(Attribute attribute, const std::string &code) override;
    void ShowColour(Attribute attribute, std::int32_t colourValue) override;
    void AddColourName(Attribute attribute, const std::string &text) override;
    void SelectColourName(Attribute attribute, int index) override;
    int ReadNameIndex(Attribute attribute) const override;

    const std::array<std::string, 3> &BoxTexts(Attribute attribute) const
    {
        return m_boxTexts[IndexOf(attribute)];
    }
    // The entry the list was last put on, by the program or by leaving it on that entry.
    int NameIndex(Attribute attribute) const { return m_nameIndexes[IndexOf(attribute)]; }
    void KeepNameIndex(Attribute attribute, int index) { m_nameIndexes[IndexOf(attribute)] = index; }

private:
    ColourView &m_window;
    mutable std::array<std::array<std::string, 3>, 5> m_boxTexts;
    std::array<int, 5> m_nameIndexes{};
};
