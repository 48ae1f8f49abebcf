#pragma once

#include "attribute.h"
#include "colourscheme.h"

#include <QObject>

#include <array>
#include <functional>

class MainForm;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class ScreenColourPicker;

// The window's context menus: Copy Code's (the colours as a tag or a style sheet, Paste
// colours, Undo and Redo) and each row's (its colour copied as a code, rgb() or hsl(), one
// colour pasted in, a pick from the screen, Make readable, its contrasts in the note), opened by a right
// click, the Menu key or Shift+F10 on the control. Each item first enters a value still being typed, as
// leaving its box or list would, so that it acts on what the window shows.
class WindowMenus : public QObject {
public:
    // The controls of one attribute's row that open its menu.
    struct Row {
        QLabel *codeLabel = nullptr;
        std::array<QLineEdit *, 3> boxes{};
        QComboBox *nameList = nullptr;
    };

    // The window's last note: whether there is one, and showing it again.
    struct LastNote {
        std::function<bool()> exists;
        std::function<void()> show;
    };

    WindowMenus(QWidget *window, MainForm &form, ScreenColourPicker &picker, QPushButton *copyButton,
                const std::array<Row, 5> &rows, LastNote lastNote);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCopyMenu(const QPoint &globalPosition);
    void pasteColours(ColourScheme scheme);
    void showRowMenu(Attribute attribute, const QPoint &globalPosition, QLineEdit *field);
    void addRowActions(QMenu *menu, Attribute attribute);
    void addReadableActions(QMenu *menu, Attribute attribute);
    void addUndoActions(QMenu *menu);
    void addPageActions(QMenu *menu);
    void saveIntoPage();
    // Adds an item that enters what is being typed before it acts.
    QAction *addEnteringAction(QMenu *menu, const QString &text, std::function<void()> act);
    void enterTyped();

    QWidget *m_window;
    MainForm &m_form;
    ScreenColourPicker &m_picker;
    QPushButton *m_copyButton;
    std::array<Row, 5> m_rows;
    std::function<bool()> m_hasNote;
    std::function<void()> m_showLastNote;
};
