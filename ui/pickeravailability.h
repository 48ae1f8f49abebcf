#pragma once

#include <QString>

// Whether picking a colour from the screen works here, and if not, why: the menu item is
// shown disabled with the reason as its tool tip.
struct PickerAvailability {
    bool enabled = false;
    QString reason;
};
