#pragma once

#include <QObject>

class MainForm;
class QLineEdit;
class QWidget;

// Ctrl+Z undoes the form's last step; Ctrl+Shift+Z and Ctrl+Y redo it. In a box or a name
// list whose text is still being typed the field's own undo comes first, as in any line
// edit: the form's history takes over once the typing is undone. A field counts as being
// typed until it is really left (EnteredField).
class UndoKeys : public QObject {
public:
    // Watches the window, for the keys no control takes.
    UndoKeys(QWidget *window, MainForm &form);
    // A component box, or a name list with its field.
    void Watch(QWidget *control);
    // The field's text is entered: its own undo no longer comes before the history.
    static void EnteredField(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainForm &m_form;
};
