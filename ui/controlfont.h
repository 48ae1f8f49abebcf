#pragma once

#include <QFont>

// The font of the windows' controls. Made the application's font before any window
// exists, it spares loading the default face too, which Qt uses for empty edit fields.
QFont ControlFont();
