#pragma once

#include "attribute.h"
#include "mainform.h"

#include <functional>

class QMenu;

// The menu items that take one row's colour out or put one in, and Undo and Redo. Each
// item first enters a value still being typed, as leaving its box would, so that it acts
// on what the window shows.
class ColourMenuItems {
public:
    using EnterTyped = std::function<void()>;
    using ShowNote = std::function<void(const MainForm::TakenNote &)>;

    ColourMenuItems(MainForm &form, EnterTyped enterTyped, ShowNote showNote);

    // Copy &hex code, Copy r&gb(), Copy hs&l(), Paste c&olour.
    void AddRowItems(QMenu *menu, Attribute attribute) const;
    // &Undo and &Redo, each naming its step, disabled when there is none.
    void AddUndoItems(QMenu *menu) const;
    // A text dropped on the row's code label, taken as Paste colour takes the clipboard's.
    void TakeDroppedText(Attribute attribute, const std::string &text) const;

private:
    void takeText(Attribute attribute, const std::string &text, const std::string &source,
                  const std::string &step) const;

    MainForm &m_form;
    EnterTyped m_enterTyped;
    ShowNote m_showNote;
};
