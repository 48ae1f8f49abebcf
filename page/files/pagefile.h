#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest text read; anything longer is refused whole. The page and its linked style
// sheets together stay within it.
inline constexpr std::size_t LargestPage = std::size_t{16} * 1024 * 1024;

// The words for a page, or a page with its style sheets, beyond that.
inline constexpr std::string_view TooLargeText = "larger than 16 MiB";

// Why a file was not read.
enum class FileProblem {
    None,
    Missing,    // nothing is there: no such file, or a part of the path no folder
    TooLarge,   // beyond what the reader takes, which it does not read at all
    NotRegular, // a FIFO, a device or the like
    System,     // what the system said, as `systemError`
};

// A page's text as read from a file, or why it could not be read.
struct PageFile {
    std::string text;
    FileProblem problem = FileProblem::None;
    int systemError = 0; // errno, for Missing and System

    bool Read() const { return problem == FileProblem::None; }
};

// The words for why a file was not read, in lower case as they follow a colon: "permission
// denied", "larger than 16 MiB"; empty for a file that was read.
std::string FileProblemText(const PageFile &file);

// The regular file at `path`, symbolic links followed, of at most `largest` bytes (16 MiB
// unless less is left): opened once, and what was opened is what is checked and read.
PageFile ReadPageFile(const std::string &path, std::size_t largest);
PageFile ReadPageFile(const std::string &path);

// The same for standard input, read to its end; more than a page's limit is refused.
PageFile ReadStandardInput();

// The system's words for an errno value, starting in lower case as they follow a colon:
// "no such file or directory".
std::string SystemErrorText(int error);
