#pragma once

#include <QWidget>

// The modal About box. Built afresh and centred on its owner's screen each time it opens,
// and destroyed when it closes. A plain window rather than a QDialog: OK is neither default
// nor cancel button, so Enter elsewhere and Esc do nothing.
class AboutBox : public QWidget {
public:
    explicit AboutBox(QWidget *owner);

protected:
    void closeEvent(QCloseEvent *event) override;
};
