#pragma once

#include <QFrame>
#include <QTimer>

#include <functional>

class QLabel;

// The note that tells what a take from outside did (colours from a page, a picked pixel).
// It stands beside its window, below it where the screen has room, else above it, else
// over `fallback` (a part of the window that holds no control the user needs next); on
// Wayland, where a program cannot know where its window stands, over `fallback`. It
// waits until the window is on screen, then stays until the user acts on the window (a
// key, a click) or for Lifetime with the pointer away from it. Screen readers hear it as
// an alert.
class NoteBubble : public QFrame {
    Q_OBJECT

public:
    static constexpr int LifetimeMs = 30000;

    NoteBubble(QWidget *window, std::function<QRect()> fallback);

    void Show(const QString &text);
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showNow();
    void place();

    QWidget *m_window;
    std::function<QRect()> m_fallback;
    QLabel *m_label;
    QTimer m_lifetime;
    bool m_pending = false;
};

void InstallNoteAccessibility();
