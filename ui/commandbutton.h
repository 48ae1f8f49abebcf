#pragma once

#include <QPushButton>

// A push button whose access key acts as a click does: the focus moves to the button
// first, so that the control being left takes its value before the button acts.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override;
};
