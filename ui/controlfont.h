#pragma once

#include <QFont>

// The font of the windows' controls. Made the application's font before any window
// exists, it spares loading the default face too, which Qt uses for empty edit fields.
QFont ControlFont();

class QLabel;

// A caption wider than its place, in a face wider than the layout's (DejaVu Sans where
// Liberation Sans is not installed), would lose its first letters: it takes the largest
// size that fits.
void FitCaptionToWidth(QLabel *label);
