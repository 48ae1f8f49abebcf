#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QWidget;

// Decides when a control has really been left: when the keyboard focus moves from it to
// another of the watched controls of the same window (Tab, Shift+Tab, a click, an access
// key). Focus that goes to the menu bar, to a list's popup, to another window or to no
// widget at all (the window deactivated) leaves the control current, so that coming back
// to it runs nothing. In What's This mode a click shows help and must not move the focus,
// so the focus is put back.
class FocusLeaveRule : public QObject {
public:
    FocusLeaveRule(QWidget *window, const QList<QWidget *> &controls, QWidget *initial,
                   std::function<void(QWidget *)> onLeave);

private:
    void focusChanged(QWidget *old, QWidget *now);
    QWidget *controlFor(QWidget *widget) const;

    QSet<QWidget *> m_controls;
    QPointer<QWidget> m_current;
    std::function<void(QWidget *)> m_onLeave;
};
