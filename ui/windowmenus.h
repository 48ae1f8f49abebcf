#pragma once

#include "attribute.h"

#include <QObject>

#include <array>

class MainForm;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPushButton;
class ScreenColourPicker;

// The window's context menus: Copy Code's (the colours as a tag or a style sheet, and
// Paste colours) and each row's (its code copied, a pick from the screen), opened by a
// right click, the Menu key or Shift+F10 on the control.
class WindowMenus : public QObject {
public:
    // The controls of one attribute's row that open its menu.
    struct Row {
        QLabel *codeLabel = nullptr;
        std::array<QLineEdit *, 3> boxes{};
        QComboBox *nameList = nullptr;
    };

    WindowMenus(QWidget *window, MainForm &form, ScreenColourPicker &picker, QPushButton *copyButton,
                const std::array<Row, 5> &rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCopyMenu(const QPoint &globalPosition);
    void showRowMenu(Attribute attribute, const QPoint &globalPosition, QLineEdit *field);
    void addRowActions(QMenu *menu, Attribute attribute);

    QWidget *m_window;
    MainForm &m_form;
    ScreenColourPicker &m_picker;
    QPushButton *m_copyButton;
    std::array<Row, 5> m_rows;
};
