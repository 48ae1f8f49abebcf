/*
 * Turns an unambiguous access key into an immediate click; other events go to Qt.
 */
#include "commandbutton.h"

#include <QShortcutEvent>
#include <QTimer>

namespace {
// Long enough to be seen as a press.
constexpr int PressShownMs = 100;
} // namespace

bool CommandButton::event(QEvent *event)
{
    if (event->type() != QEvent::Shortcut || !isEnabled())
        return QPushButton::event(event);
    if (static_cast<QShortcutEvent *>(event)->isAmbiguous())
        return QPushButton::event(event);
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::ShortcutFocusReason);
    click();
    setDown(true);
    // Only the look is delayed: click() has already acted, and a destroyed button cancels the
    // timer.
    QTimer::singleShot(PressShownMs, this, [this] { setDown(false); });
    return true;
}
