#pragma once

#include "windowplacement.h"

class QWidget;

// A top-level widget's place, in twips of its screen.
class WidgetPlacement : public WindowPlacement {
public:
    explicit WidgetPlacement(QWidget *window)
        : m_window(window)
    {}

    double ScreenWidth() const override;
    double ScreenHeight() const override;
    double WindowWidth() const override;
    double WindowHeight() const override;
    void SetTop(double top) override;
    void SetLeft(double left) override;

private:
    QWidget *m_window;
};
