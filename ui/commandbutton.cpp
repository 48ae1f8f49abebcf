#include "commandbutton.h"

#include <QShortcutEvent>

bool CommandButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::ShortcutFocusReason);
    return QPushButton::event(event);
}
