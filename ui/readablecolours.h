#pragma once

#include <QColor>

// Colours the layout fixes meet colours the user's desktop chooses; these keep each pair
// readable whatever the palette, and leave it alone where it already is.

// Body text needs 4.5:1 against its field; captions and other large marks 3:1.
inline constexpr double TextContrast = 4.5;
inline constexpr double CaptionContrast = 3.0;

// The system's colour if it reaches the contrast against the fixed one; otherwise black
// or white, whichever contrasts more. Serves a fixed field's text and a fixed text's field.
QColor ReadableAgainst(const QColor &fixed, const QColor &system, double minimum = TextContrast);

// The colour itself if it reaches the contrast against the background; otherwise the same
// hue and saturation, lighter on a dark background (darker on a light one), just enough.
QColor DistinctOn(const QColor &colour, const QColor &background, double minimum = CaptionContrast);

double ContrastOf(const QColor &first, const QColor &second);
