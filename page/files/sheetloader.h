#pragma once

#include "files/pagefile.h"

#include <cstddef>
#include <string>

// Where the reader finds the style sheets a page links to: files anywhere on the local disk,
// as the page's file: address reaches them. Text without a folder, as from the clipboard,
// has no loader.
class SheetLoader {
public:
    virtual ~SheetLoader() = default;
    // The page's folder as an absolute path with a trailing '/' ("/home/u/site/"), or empty
    // where it cannot be told.
    virtual std::string Folder() const = 0;
    // A file by its absolute path, refused when it has more than `largest` bytes.
    virtual PageFile Load(const std::string &path, std::size_t largest) = 0;
};
