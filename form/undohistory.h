#pragma once

#include "formsnapshot.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The steps of the session, each the name of a change and what the window showed after
// it, and where in them the window stands. Undo and redo move along the steps; a new
// step drops the ones that were undone.
class UndoHistory {
public:
    UndoHistory();

    // Forgets every step: the window shows `start`, and nothing is to undo or redo.
    void Start(FormSnapshot start);

    // A step only when the window shows something else than at the current one.
    void Record(std::string name, FormSnapshot after);
    // What to show after undoing or redoing the step; nothing at either end.
    std::optional<FormSnapshot> Undo();
    std::optional<FormSnapshot> Redo();
    // The names of the step undo and redo would act on; empty at either end.
    std::string UndoName() const;
    std::string RedoName() const;

private:
    struct Step {
        std::string name;
        FormSnapshot after;
    };
    std::vector<Step> m_steps;
    std::size_t m_current = 0; // the step the window shows; 0 is the start
};
