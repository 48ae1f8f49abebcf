#pragma once

#include <string>
#include <string_view>

// How saving a page's new text over its file ended.
struct SavedPage {
    enum class Outcome {
        Saved,         // the file holds the new text, and the folder knows it
        ChangedOnDisk, // the file no longer held the text read: nothing was written
        Failed,        // the system refused, as `systemError`: the file is as it was
    };
    Outcome outcome = Outcome::Failed;
    int systemError = 0; // errno, for Failed
};

// The words for a save that did not happen, in lower case as they follow a colon: "permission
// denied", "the file changed on disk since it was read"; empty for a page saved.
std::string SaveProblemText(const SavedPage &saved);

struct SaveOptions {
    // A new file with no name until it is complete (O_TMPFILE), where the file system has
    // them; false: a named one from the start, as where it has none. For the tests.
    bool unnamedFirst = true;
};

// Puts `text` in place of the file at `path`, which must still hold exactly `expected`, the
// text read from it; otherwise nothing is written and the outcome is ChangedOnDisk. A
// symbolic link stays a link: the file it leads to, at the end of every link, is replaced.
//
// Atomic: the text goes to a new file in the same folder as that file, synced, given the
// old file's permission bits (and its owner and group, where the system allows), then
// renamed over it, and the folder synced. The file has at every moment either the whole old
// text or the whole new one. A file that cannot be written by whoever saves (its write
// permission, an immutable flag, a read-only file system) is refused as the system refuses
// writing it. On failure the new file is removed and the page is as it was, with one
// exception: when only the folder's sync fails, after the rename, the page already shows the
// new text but it may not have reached the disk, and the outcome is Failed.
//
// The new file has no name until it is complete where the file system allows (O_TMPFILE),
// then the name ".NAME.colourforge-save" beside the page (NAME the page's own, shortened to
// fit) until the rename: a leftover of that name, from a save that was killed just then, is
// removed by the next save of the page. Where unnamed files are not supported, it is named
// ".NAME.colourforge-XXXXXX" from the start (mkstemp). Another hard link to the old file
// keeps the old text, as with any editor that saves this way; so do extended attributes and
// access control lists other than the permission bits, which the new file does not carry.
SavedPage SavePage(const std::string &path, std::string_view expected, std::string_view text,
                   SaveOptions options = {});
