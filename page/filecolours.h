#pragma once

#include "pagecolourreader.h"

#include <string>

// A page or style sheet read from a file as the window reads one: the style sheets it links
// from its own folder, a .css file as a style sheet whatever it holds, and .xhtml and .xht
// files as XML.
struct FileColours {
    PageColours found;
    std::string error; // not empty: the file was not read, and why ("no such file or directory")
};

FileColours ReadFileColours(const std::string &path, bool dark);
