#pragma once

#include <QWidget>

class QPushButton;

// The modal About box. Built afresh and centred on its owner's screen each time it opens,
// and destroyed when it closes. A plain window rather than a QDialog: OK is no default
// button, so Enter elsewhere does nothing; Esc closes it, as it closes every dialog.
class AboutBox : public QWidget {
public:
    explicit AboutBox(QWidget *owner);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPushButton *m_ok;
};
