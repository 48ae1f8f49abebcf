#pragma once

#include <QDialog>

// The modal About box. Built afresh and centred on the screen each time it opens.
class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget *owner);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
