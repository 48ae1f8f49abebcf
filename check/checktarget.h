#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// One entry of a site check: a page or style sheet to read, or a folder that could not be
// walked, reported in its place as unreadable.
struct CheckTarget {
    std::string path;
    std::string error; // not empty: a folder that could not be listed, and why
    friend bool operator==(const CheckTarget &, const CheckTarget &) = default;
};

// A file by its device and inode, as a symbolic link or another spelling of its path leads to it.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// What checking the paths given reads, in the order given: a file as itself, whatever its
// name; a folder as its .html, .htm, .xhtml and .css files (in any case) at any depth, in
// byte order of their names folder by folder, a subfolder's files where its name falls.
// Symbolic links are followed, but no folder is walked twice, so a link back up ends there;
// a link named as a page that leads nowhere is listed, to be reported unreadable. Other
// files that are no regular file (a FIFO, a socket) are passed over, and so is `skipped`,
// the report being written into a folder that is walked.
std::vector<CheckTarget> FindCheckTargets(const std::vector<std::string> &paths,
                                          std::optional<FileIdentity> skipped = std::nullopt);
