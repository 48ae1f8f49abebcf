#pragma once

#include <QPushButton>

// A push button whose access key acts as a click does, and at once: the focus moves to
// the button first, so that the control being left takes its value, then the button acts
// before the next event is handled. Qt's own answer to an access key is a click animated
// over 100 ms, which a quick mouse click or Alt+F4 would overtake.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override;
};
