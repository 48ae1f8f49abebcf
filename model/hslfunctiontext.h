#pragma once

#include "rgb.h"

#include <string>

// "hsl(300, 100%, 12.5%)": hue, saturation and lightness, all three with the fewest
// decimals, from none up, at which the text reads back as exactly this colour by CSS's
// conversion; trailing zeros are dropped.
std::string HslFunctionText(Rgb colour);
