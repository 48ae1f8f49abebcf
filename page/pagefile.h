#pragma once

#include <cstddef>
#include <string>

// A page's text as read from a file, or why it could not be read ("permission denied",
// "larger than 16 MiB"). Files larger than the reader takes are not read at all.
struct PageFile {
    std::string text;
    std::string error;    // empty: text holds the whole file
    bool missing = false; // nothing is there: no such file, or a part of the path no folder
};

// The regular file at `path`, symbolic links followed, of at most `largest` bytes (16 MiB
// unless less is left): opened once, and what was opened is what is checked and read.
PageFile ReadPageFile(const std::string &path, std::size_t largest);
PageFile ReadPageFile(const std::string &path);

// The same for standard input, read to its end; more than a page's limit is refused.
PageFile ReadStandardInput();

// The system's words for an errno value, starting in lower case as they follow a colon:
// "no such file or directory".
std::string SystemErrorText(int error);
