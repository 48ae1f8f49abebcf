#pragma once

#include "clipboard.h"
#include "colourscheme.h"
#include "formview.h"
#include "mainform.h"
#include "windowplacement.h"

#include <array>
#include <string>
#include <string_view>

// The colours a page sets, printed as Copy Code or Copy as CSS gives them, for the command
// line without a display: the form reads the page as it does for the window, on a view and
// a clipboard with no window behind them. Attributes the page does not set keep the defaults.
class PagePrinter : private FormView, private Clipboard, private WindowPlacement {
public:
    enum class Format { Tag, Css };
    // A page read gives its output even when it sets nothing; one that was not read gives
    // none, so that a script never takes the defaults for a page's colours.
    enum class Outcome { Took, NothingTaken, Unreadable };
    struct Printed {
        std::string output; // the tag or the style sheet, without a final line break; empty when unreadable
        std::string note;   // what was taken and from where, or why nothing was
        Outcome outcome = Outcome::NothingTaken;
    };

    PagePrinter(Format format, ColourScheme scheme);

    Printed PrintFile(const std::string &path);
    Printed PrintText(std::string_view text, const std::string &source);
    // Standard input has no folder of its own: style sheets it links are not read.
    Printed PrintStandardInput();

private:
    Printed printed(MainForm::TakenNote note);

    std::string ReadComponentText(Attribute attribute, Component component) const override;
    void ShowComponentText(Attribute attribute, Component component, const std::string &text) override;
    void ShowCode(Attribute, const std::string &) override {}
    void ShowColour(Attribute, std::int32_t) override {}
    void AddColourName(Attribute, const std::string &) override {}
    void SelectColourName(Attribute, int) override {}
    int ReadNameIndex(Attribute) const override { return -1; }
    bool NameListChosen(Attribute) const override { return false; }
    std::string ReadNameListText(Attribute) const override { return {}; }
    void ShowNote(const std::string &) override {}

    void ClearClipboard() override { m_copied.clear(); }
    void PutClipboardText(const std::string &text) override { m_copied = text; }

    // The form asks for a placement only when it loads a window, which never happens here.
    double ScreenWidth() const override { return 0; }
    double ScreenHeight() const override { return 0; }
    double WindowWidth() const override { return 0; }
    double WindowHeight() const override { return 0; }
    void SetTop(double) override {}
    void SetLeft(double) override {}

    Format m_format;
    ColourScheme m_scheme;
    std::array<std::array<std::string, 3>, 5> m_boxes;
    std::string m_copied;
    MainForm m_form;
};
