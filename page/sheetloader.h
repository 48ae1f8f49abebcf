#pragma once

#include "pagefile.h"

#include <string>

// Where the reader finds the style sheets a page links to: files in the page's folder or
// below it. Text without a folder, as from the clipboard, has no loader.
class SheetLoader {
public:
    virtual ~SheetLoader() = default;
    // The page's folder as an absolute path without a trailing '/', for file: addresses.
    virtual std::string Folder() const = 0;
    // A file by its path below the folder, as "css/site.css".
    virtual PageFile Load(const std::string &relativePath) = 0;
};
