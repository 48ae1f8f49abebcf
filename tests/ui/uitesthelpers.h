#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

class MainWindow;

// Finds a control of the window by its object name, failing loudly when it is missing.
template <typename Control> Control *Find(QWidget *window, const char *name)
{
    auto *control = window->findChild<Control *>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control named %s", name);
    return control;
}

// A fresh main window, shown and active as the program opens it; empty if it never
// became active.
std::unique_ptr<MainWindow> OpenMainWindow();

QString FocusName();

// Keys go where the user's keys go: to the widget that has the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Type(const QString &text);
void FocusByTab(const char *name);
QString ClipboardText();

// What a context menu showed, separators left out.
struct ShownMenu {
    QStringList texts; // as written, with their '&'
    QList<bool> enabled;
    QStringList shortcuts; // as the menu shows them beside the items
};

// Opens the control's context menu (from the keyboard unless told otherwise) and chooses the
// item with that text, written with or without its '&', or none.
ShownMenu ChooseFromContextMenu(QWidget *control, const QString &item,
                                QContextMenuEvent::Reason reason = QContextMenuEvent::Keyboard);
