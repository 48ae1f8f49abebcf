#pragma once

#include "windowplacement.h"

#include <QMargins>
#include <QPointF>

class QScreen;
class QWidget;

// A top-level widget's place, in twips of a screen, by its outer size. Made before the
// window is first shown. The frame the window system will add is not known then: it is
// guessed (none, or the frame of the window the new one belongs to), and once the window
// manager tells the real frame the window is moved, once, so that its outer frame has the
// centre it was given.
class WidgetPlacement : public WindowPlacement {
public:
    // Placed on the screen of `owner` when there is one, else on the window's own.
    explicit WidgetPlacement(QWidget *window, QWidget *owner = nullptr);

    // Once centred: moves the window when the real frame is known (on X11).
    void KeepCentreWhenFrameIsKnown();

    double ScreenWidth() const override;
    double ScreenHeight() const override;
    double WindowWidth() const override;
    double WindowHeight() const override;
    void SetTop(double top) override;
    void SetLeft(double left) override;

private:
    QWidget *m_window;
    QScreen *m_screen;
    QMargins m_frame;
    // The outer frame's top-left corner as placed, in pixels of the screen.
    QPointF m_outer;
    bool m_placed = false;
};
