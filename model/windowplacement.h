#pragma once

// A window's place on the screen, in twips. The window implements it.
class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;

    virtual double ScreenWidth() const = 0;
    virtual double ScreenHeight() const = 0;
    // The window's outer size: border, title bar and menu bar included.
    virtual double WindowWidth() const = 0;
    virtual double WindowHeight() const = 0;
    virtual void SetTop(double top) = 0;
    virtual void SetLeft(double left) = 0;
};

// Top first, then left; fractions are kept and nothing is clamped to the screen.
void CentreOnScreen(WindowPlacement &window);
