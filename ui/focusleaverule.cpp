/*
 * Watches the application's focus changes and runs the callback with the control that was left.
 * The current control changes only when another watched one takes the focus.
 */
#include "focusleaverule.h"

#include <QApplication>
#include <QTimer>
#include <QWhatsThis>
#include <QWidget>

FocusLeaveRule::FocusLeaveRule(QWidget *window, const QList<QWidget *> &controls, QWidget *initial,
                               std::function<void(QWidget *)> onLeave)
    : QObject(window)
    , m_controls(controls.begin(), controls.end())
    , m_current(initial)
    , m_onLeave(std::move(onLeave))
{
    connect(qApp, &QApplication::focusChanged, this, &FocusLeaveRule::focusChanged);
}

void FocusLeaveRule::focusChanged(QWidget *, QWidget *now)
{
    QWidget *control = controlFor(now);
    // Inner focus moves and returns to the current control end here.
    if (!control || control == m_current)
        return;
    if (QWhatsThis::inWhatsThisMode()) {
        // Qt gives a clicked control the focus before What's This sees the click.
        if (m_current)
            QTimer::singleShot(0, m_current,
                               [current = m_current] { current->setFocus(Qt::OtherFocusReason); });
        return;
    }
    QWidget *left = m_current;
    // Updated before the callback, so that a focus change made inside it is judged against the new
    // control.
    m_current = control;
    if (left)
        m_onLeave(left);
}

QWidget *FocusLeaveRule::controlFor(QWidget *widget) const
{
    // An inner widget, such as a list's edit field, counts as its control; stopping at the window
    // keeps popups out.
    for (; widget; widget = widget->parentWidget()) {
        if (m_controls.contains(widget))
            return widget;
        if (widget->isWindow())
            return nullptr;
    }
    return nullptr;
}
