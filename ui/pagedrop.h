#pragma once

#include "windowmenus.h"

#include <QObject>

#include <array>

class MainForm;
class QMimeData;

// Pages and text dropped on the window: a file is read as a page, text as a page's text.
// Installed on the window and on every control, so that a file dropped on a box or a list
// is a page to read, not text to insert there. Text dropped on a row's code label is that
// row's colour; text dropped on a box the user is not typing in is entered, as typing it
// and leaving would.
class PageDrop : public QObject {
public:
    PageDrop(QObject *parent, MainForm &form, const std::array<WindowMenus::Row, 5> &rows);

    void Take(const QMimeData *mime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterAfterDrop(QObject *watched);

    MainForm &m_form;
    std::array<WindowMenus::Row, 5> m_rows;
};
