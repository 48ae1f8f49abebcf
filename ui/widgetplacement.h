#pragma once

#include "windowplacement.h"

#include <QMargins>

class QWidget;

// A top-level widget's place, in twips of its screen, by its outer size. Made before the
// window is first shown: the frame the window system will add is asked for then.
class WidgetPlacement : public WindowPlacement {
public:
    explicit WidgetPlacement(QWidget *window);

    double ScreenWidth() const override;
    double ScreenHeight() const override;
    double WindowWidth() const override;
    double WindowHeight() const override;
    void SetTop(double top) override;
    void SetLeft(double left) override;

private:
    QWidget *m_window;
    QMargins m_frame;
};
