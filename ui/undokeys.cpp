/*
 * Filters key presses on the window and the watched controls, and gives undo and redo keys either
 * to the field being typed in or to the form's history. Returning false lets the key travel on;
 * returning true ends it here.
 */
#include "undokeys.h"

#include "mainform.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

QLineEdit *FieldOf(QObject *control)
{
    // Null for a list that cannot be edited, as for the window itself; the form's history then
    // takes the key.
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->lineEdit();
    return qobject_cast<QLineEdit *>(control);
}

bool IsUndo(const QKeyEvent &key)
{
    // The modifiers must match exactly, so Ctrl+Shift+Z does not count as undo.
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool IsRedo(const QKeyEvent &key)
{
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

} // namespace

UndoKeys::UndoKeys(QWidget *window, MainForm &form)
    : QObject(window)
    , m_form(form)
{
    window->installEventFilter(this);
}

void UndoKeys::Watch(QWidget *control)
{
    control->installEventFilter(this);
}

void UndoKeys::EnteredField(QLineEdit *field)
{
    // The field may still hold undo steps; clearing this flag is what makes eventFilter pass them
    // over.
    field->setModified(false);
}

bool UndoKeys::eventFilter(QObject *watched, QEvent *event)
{
    // A line edit acts on Ctrl+Z itself, so the fields are watched before they see it.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = IsUndo(*key);
    if (!undo && !IsRedo(*key))
        return false;
    const QLineEdit *field = FieldOf(watched);
    if (field && field->isModified() && (undo ? field->isUndoAvailable() : field->isRedoAvailable()))
        return false;
    if (undo)
        m_form.Undo();
    else
        m_form.Redo();
    return true;
}
