/*
 * Centres a window by half sizes; one larger than the screen gets negative coordinates.
 */
#include "windowplacement.h"

void CentreOnScreen(WindowPlacement &window)
{
    window.SetTop(window.ScreenHeight() / 2 - window.WindowHeight() / 2);
    window.SetLeft(window.ScreenWidth() / 2 - window.WindowWidth() / 2);
}
