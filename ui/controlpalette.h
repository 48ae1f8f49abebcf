#pragma once

#include "formlayout.h"

class QWidget;

// Gives a control the colours its table row fixes, and for the side the row leaves to the
// system the system's colour where it reads against the fixed one. Run again when the
// desktop switches between light and dark.
void ApplyControlColours(QWidget *control, const ControlEntry &entry);
