#pragma once

#include "pageproblem.h"

#include <string>
#include <string_view>
#include <variant>

// A file a linked style sheet's address leads to.
struct SheetPath {
    // Absolute ("/home/u/site/css/a.css"), or for an address from the root ("/css/a.css")
    // the path below the folder that holds it ("css/a.css"), which is not yet known.
    std::string path;
    bool fromSiteRoot = false;
};

// Where a linked style sheet's address leads, as a browser resolves it against a file:
// address: "." and ".." segments go as in a URL, never above the disk's root. `from` is the
// absolute folder, with its trailing '/', of the page or sheet that links. Addresses on the
// network or of another scheme are not followed (LinkedNotLocal).
std::variant<SheetPath, ProblemKind> ResolveSheetAddress(std::string_view address, std::string_view from);
