#pragma once

#include <string_view>

// Whether a doctype, the text between "<!doctype" and its '>', puts the page in quirks mode.
bool IsQuirksDoctype(std::string_view doctype);
