#pragma once

#include "values/rgba.h"

#include <optional>
#include <string_view>

// A system colour keyword (Canvas, LinkText, ButtonFace, …, and the deprecated ones) as
// Chromium on Linux gives it in the light or the dark colour scheme; matched ASCII
// case-insensitively.
std::optional<Rgba> FindSystemColour(std::string_view name, bool dark);
