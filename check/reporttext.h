#pragma once

#include "rgb.h"

#include <string>
#include <string_view>

// How the reports write colours and names. A file's name is bytes, not always UTF-8: each
// form makes it safe in its own way.

// "#RRGGBB", upper case.
std::string HexCode(Rgb colour);

// A JSON string with its quotes. Bytes that are no UTF-8 become U+FFFD, as a browser
// decodes them, so the text stays valid UTF-8 JSON.
std::string JsonString(std::string_view text);

// Text for HTML content or a quoted attribute value, UTF-8 made valid the same way; control
// characters, which HTML does not allow, become U+FFFD too.
std::string HtmlText(std::string_view text);

// Text for a terminal line: control characters are written as \n, \t, \x1b and so on, so
// that a name cannot break the line or send the terminal commands. Other bytes are kept.
std::string PlainText(std::string_view text);
