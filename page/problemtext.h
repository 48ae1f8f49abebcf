#pragma once

#include "pageproblem.h"

#include <string>

// The words for a problem, to follow "not taken: " or stand as a sentence of their own:
// `cannot read "var(--ink)"`, `"https://x.org/a.css" is not a local file`. Quoted text is
// made fit for one line of a window.
std::string ProblemText(const PageProblem &problem);
