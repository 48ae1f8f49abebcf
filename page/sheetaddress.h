#pragma once

#include "pageproblem.h"

#include <string>
#include <string_view>
#include <variant>

// Where a linked style sheet's address leads: a path below the page's folder ("css/a.css"),
// or why it is not followed (LinkedNotLocal, LinkedOutsideFolder). `from` is the folder of
// the sheet that links, relative to the page's ("" or "css/"); `pageFolder` the page's
// folder as an absolute path, for file: addresses.
std::variant<std::string, ProblemKind> ResolveSheetAddress(std::string_view address, std::string_view from,
                                                           std::string_view pageFolder);
