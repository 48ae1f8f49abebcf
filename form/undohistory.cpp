/*
 * Keeps the snapshots in one list with a cursor; undo and redo move the cursor and return the
 * snapshot it lands on.
 */
#include "undohistory.h"

#include <utility>

UndoHistory::UndoHistory()
{
    Start({});
}

void UndoHistory::Start(FormSnapshot start)
{
    m_steps.assign(1, {{}, std::move(start)});
    m_current = 0;
}

void UndoHistory::Record(std::string name, FormSnapshot after)
{
    // Returning before the resize matters: a record that changes nothing leaves the undone steps
    // there to redo.
    if (after == m_steps[m_current].after)
        return;
    m_steps.resize(m_current + 1);
    m_steps.push_back({std::move(name), std::move(after)});
    ++m_current;
}

std::optional<FormSnapshot> UndoHistory::Undo()
{
    if (m_current == 0)
        return std::nullopt;
    // With steps start, A, B and m_current 2, this returns A's snapshot and leaves B to redo.
    return m_steps[--m_current].after;
}

std::optional<FormSnapshot> UndoHistory::Redo()
{
    if (m_current + 1 == m_steps.size())
        return std::nullopt;
    return m_steps[++m_current].after;
}

std::string UndoHistory::UndoName() const
{
    return m_current == 0 ? std::string() : m_steps[m_current].name;
}

std::string UndoHistory::RedoName() const
{
    return m_current + 1 == m_steps.size() ? std::string() : m_steps[m_current + 1].name;
}
