#pragma once

#include <QObject>

class MainForm;
class QMimeData;

// Pages and text dropped on the window: a file is read as a page, text as a page's text.
// Installed on the window and on every control, so that a file dropped on a box or a list
// is a page to read, not text to insert there.
class PageDrop : public QObject {
public:
    PageDrop(QObject *parent, MainForm &form);

    void Take(const QMimeData *mime);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainForm &m_form;
};
