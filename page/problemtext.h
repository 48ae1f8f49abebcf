#pragma once

#include "pageproblem.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// The words for a problem, to follow "not taken: " or stand as a sentence of their own:
// `cannot read "var(--ink)"`, `"https://x.org/a.css" is not a local file`. Quoted text is
// made fit for one line of a window.
std::string ProblemText(const PageProblem &problem);

// Text fit for one line of a window or a terminal: valid UTF-8, line breaks as spaces, other
// control characters and broken bytes as '?', cut to the longest number of characters.
std::string OneLineText(std::string_view value,
                        std::size_t longest = std::numeric_limits<std::size_t>::max());
