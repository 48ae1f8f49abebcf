/*
 * Saves pages on real files in fresh temporary folders and checks the reported outcome, the text
 * on disk and the names left in the folder. Most situations are rows of a table: a row's prepare
 * function builds the folder, and the one parameterised test records text and names, saves, lifts
 * any lock through undo and only then compares. The remaining tests look at permission bits and
 * owner, chains of links, a leftover file and the wording of problems.
 */
#include "files/pagesave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string OldText = "<html><body bgcolor=\"#FFFFFF\">\n<p>A page.</p>\n</body></html>\n";
const std::string NewText =
    "<html><body bgcolor=\"#FFF8E7\" text=\"#333333\">\n<p>A page.</p>\n</body></html>\n";

// A missing path gives an empty string, not an error, so the table's test can call this even for
// cases that have no page.
std::string Contents(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Write(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every name below the folder, links not followed.
std::set<std::string> Names(const fs::path &folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// A folder of its own for each test, removed after it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp writes the chosen name over the X's in place, so the string has to be writable
        // and m_path can be taken only after the call.
        std::string pattern = (fs::temp_directory_path() / "colourforge-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // Only the top folder gets its rights back. A locked folder, an immutable file or a mount
        // inside must be released by the case's undo beforehand; otherwise remove_all leaves it
        // behind without a word, since errors are dropped here to keep the destructor from
        // throwing.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;
    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

bool Root()
{
    return ::geteuid() == 0;
}

// Sets or clears the immutable flag, which holds even for root; false where the file system
// or the privileges do not allow it.
bool SetImmutable(const fs::path &path, bool immutable)
{
    // Opening for reading is enough to change flags, and it has to be: neither a folder nor a file
    // that is already immutable can be opened for writing, so clearing the flag would fail.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The set call replaces all flags at once, so the ones just read are carried over and only
        // the immutable bit changes.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

// A read-only bind mount of the folder over itself, in a mount namespace of this test
// process's own, which ends with it.
bool MountReadOnly(const fs::path &folder)
{
    // Runs once, at the first call, and the answer holds for the rest of the process. The mounts
    // are made private all the way down because a new namespace may still pass mounts on to the
    // one it was copied from.
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // Two steps are needed: a plain bind takes no notice of a read-only flag, so the folder is
    // first bound over itself and that mount is then remounted read-only.
    return ownNamespace && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// What a case made of its folder before the save.
struct Prepared {
    fs::path saved; // the path given to SavePage
    fs::path page;  // the file whose text it replaces
    std::string expected = OldText;
    std::string skip;           // not empty: the case cannot be made here, and why
    std::function<void()> undo; // run right after the save, before the checks
};

struct SaveCase {
    const char *name;
    std::function<Prepared(const fs::path &folder)> prepare;
    SavedPage::Outcome outcome;
    std::set<int> errors; // for Failed: the errno values it may be, as it depends on who runs it
    SaveOptions options = {};
};

void PrintTo(const SaveCase &row, std::ostream *out)
{
    *out << row.name;
}

Prepared At(const fs::path &saved, const fs::path &page)
{
    Prepared prepared;
    prepared.saved = saved;
    prepared.page = page;
    return prepared;
}

Prepared PlainPage(const fs::path &folder)
{
    Write(folder / "page.html", OldText);
    return At(folder / "page.html", folder / "page.html");
}

Prepared ReadOnlyPage(const fs::path &folder)
{
    Prepared prepared = PlainPage(folder);
    if (!Root()) {
        // The folder stays writable, so renaming a new file over the page would still be allowed;
        // the expected failure has to come from the page's own bits. Removing the page later needs
        // rights on the folder only, which is why there is no undo here.
        fs::permissions(prepared.page,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return prepared;
    }
    // Root writes whatever the permission bits say; an immutable file it cannot.
    if (!SetImmutable(prepared.page, true)) {
        prepared.skip =
            "running as root, where permission bits do not hold, on a file system or with privileges "
            "that allow no immutable flag";
        return prepared;
    }
    prepared.undo = [page = prepared.page] { SetImmutable(page, false); };
    return prepared;
}

Prepared ReadOnlyFolder(const fs::path &folder)
{
    const fs::path inner = folder / "site";
    fs::create_directory(inner);
    Write(inner / "page.html", OldText);
    Prepared prepared = At(inner / "page.html", inner / "page.html");
    if (!Root()) {
        // Without the write bit no entry can be added or renamed, while the execute bit still lets
        // the page be opened and compared. The page itself stays writable.
        fs::permissions(inner, fs::perms::owner_read | fs::perms::owner_exec);
        prepared.undo = [inner] { fs::permissions(inner, fs::perms::owner_all); };
        return prepared;
    }
    // Root writes into any folder whatever its permission bits say: a read-only mount, or an
    // immutable folder, holds for root too.
    if (MountReadOnly(inner)) {
        prepared.undo = [inner] { ::umount2(inner.c_str(), MNT_DETACH); };
        return prepared;
    }
    if (SetImmutable(inner, true)) {
        prepared.undo = [inner] { SetImmutable(inner, false); };
        return prepared;
    }
    prepared.skip =
        "running as root, where permission bits do not hold, and neither a read-only mount nor an "
        "immutable folder can be made here";
    return prepared;
}

class SavingAPage : public testing::TestWithParam<SaveCase> {};

TEST_P(SavingAPage, EndsAsTheTableSays)
{
    const SaveCase &row = GetParam();
    TemporaryFolder folder;
    Prepared prepared = row.prepare(folder.path());
    if (!prepared.skip.empty())
        GTEST_SKIP() << prepared.skip;
    // Taken after prepare, so for a page edited on disk this is the edited text, which a refused
    // save must leave alone.
    const std::string before = Contents(prepared.page);
    const std::set<std::string> names = Names(folder.path());

    const SavedPage saved = SavePage(prepared.saved.string(), prepared.expected, NewText, row.options);
    if (prepared.undo)
        prepared.undo();

    EXPECT_EQ(saved.outcome, row.outcome) << SaveProblemText(saved);
    if (row.outcome == SavedPage::Outcome::Failed) {
        EXPECT_TRUE(row.errors.count(saved.systemError)) << SaveProblemText(saved);
    }
    // False for a missing page, a link's missing target and a folder, which leaves only the names
    // to compare.
    if (fs::is_regular_file(prepared.page)) {
        EXPECT_EQ(Contents(prepared.page), row.outcome == SavedPage::Outcome::Saved ? NewText : before);
    }
    // No new file is left beside the page, and the page keeps its name.
    EXPECT_EQ(Names(folder.path()), names);
}

// The second row passes false in the options, as savetool does for `named`, so that the new file
// has a name from the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavingAPage,
    testing::Values(
        SaveCase{"Saved", PlainPage, SavedPage::Outcome::Saved, {}},
        SaveCase{"SavedNamedFromTheStart", PlainPage, SavedPage::Outcome::Saved, {}, SaveOptions{false}},
        SaveCase{"SavedThroughARelativePath",
                 [](const fs::path &folder) {
                     Prepared prepared = PlainPage(folder);
                     fs::create_directory(folder / "other");
                     // The system walks into `other` before going back up, so that folder has to
                     // exist.
                     prepared.saved = folder / "other" / ".." / "page.html";
                     return prepared;
                 },
                 SavedPage::Outcome::Saved,
                 {}},
        SaveCase{"EmptyPageSaved",
                 [](const fs::path &folder) {
                     Prepared prepared = PlainPage(folder);
                     Write(prepared.page, "");
                     prepared.expected = "";
                     return prepared;
                 },
                 SavedPage::Outcome::Saved,
                 {}},
        SaveCase{"ALongNameSaved",
                 [](const fs::path &folder) {
                     // NAME_MAX - 5 letters and the five characters of `.html` fill the limit
                     // exactly: 250 + 5 = 255 on Linux. A name made by adding to the page's, like
                     // the leftover's in a test below, would be too long.
                     const fs::path page = folder / (std::string(NAME_MAX - 5, 'p') + ".html");
                     Write(page, OldText);
                     return At(page, page);
                 },
                 SavedPage::Outcome::Saved,
                 {}},
        SaveCase{"ChangedOnDiskInItsText",
                 [](const fs::path &folder) {
                     Prepared prepared = PlainPage(folder);
                     std::string edited = OldText;
                     // Turns `A page.` into `A Page.`: the length stays the same, so only
                     // comparing the text itself can notice.
                     edited[edited.find("page")] = 'P';
                     Write(prepared.page, edited);
                     return prepared;
                 },
                 SavedPage::Outcome::ChangedOnDisk,
                 {}},
        SaveCase{"ChangedOnDiskInItsLength",
                 [](const fs::path &folder) {
                     Prepared prepared = PlainPage(folder);
                     // The old text is still there as the beginning, so comparing just that many
                     // bytes would miss the change.
                     Write(prepared.page, OldText + "<!-- more -->\n");
                     return prepared;
                 },
                 SavedPage::Outcome::ChangedOnDisk,
                 {}},
        SaveCase{"ChangedOnDiskToAFolder",
                 [](const fs::path &folder) {
                     fs::create_directory(folder / "page.html");
                     return At(folder / "page.html", folder / "page.html");
                 },
                 SavedPage::Outcome::ChangedOnDisk,
                 {}},
        SaveCase{"ReadOnlyFile", ReadOnlyPage, SavedPage::Outcome::Failed, {EACCES, EPERM, EROFS}},
        SaveCase{"ReadOnlyFolder", ReadOnlyFolder, SavedPage::Outcome::Failed, {EACCES, EPERM, EROFS}},
        SaveCase{"MissingFile",
                 [](const fs::path &folder) { return At(folder / "page.html", folder / "page.html"); },
                 SavedPage::Outcome::Failed,
                 {ENOENT}},
        SaveCase{"MissingFolder",
                 [](const fs::path &folder) {
                     return At(folder / "none" / "page.html", folder / "none" / "page.html");
                 },
                 SavedPage::Outcome::Failed,
                 {ENOENT}},
        SaveCase{"LinkLeadingNowhere",
                 [](const fs::path &folder) {
                     fs::create_symlink("gone.html", folder / "page.html");
                     return At(folder / "page.html", folder / "gone.html");
                 },
                 SavedPage::Outcome::Failed,
                 {ENOENT}}),
    [](const testing::TestParamInfo<SaveCase> &parameter) { return std::string(parameter.param.name); });

TEST(SavePage, KeepsThePermissionBitsAndTheOwner)
{
    TemporaryFolder folder;
    const fs::path page = folder.path() / "page.html";
    Write(page, OldText);
    ASSERT_EQ(::chmod(page.c_str(), 0640), 0);
    // Only root can give a file away; anyone else keeps their own.
    const uid_t owner = Root() ? 1234 : ::geteuid();
    const gid_t group = Root() ? 5678 : ::getegid();
    ASSERT_EQ(::chown(page.c_str(), owner, group), 0);
    struct stat before {};
    ASSERT_EQ(::stat(page.c_str(), &before), 0);

    ASSERT_EQ(SavePage(page, OldText, NewText).outcome, SavedPage::Outcome::Saved);

    struct stat after {};
    ASSERT_EQ(::stat(page.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    // A file renamed over another must exist beside it first, so the two have different inode
    // numbers; writing in place would keep the old one.
    EXPECT_NE(after.st_ino, before.st_ino) << "the new text is a new file, renamed over the old";
    EXPECT_EQ(Contents(page), NewText);
}

TEST(SavePage, OddPermissionBitsAreKeptToo)
{
    TemporaryFolder folder;
    const fs::path page = folder.path() / "page.html";
    // Each mode lets the owner write, which the next round's Write needs; 01644 adds the sticky
    // bit.
    for (const mode_t mode : {0600u, 0604u, 0664u, 0755u, 01644u}) {
        // The last round left NewText in the page, which would no longer match the expected text.
        Write(page, OldText);
        ASSERT_EQ(::chmod(page.c_str(), mode), 0);
        ASSERT_EQ(SavePage(page, OldText, NewText).outcome, SavedPage::Outcome::Saved);
        struct stat after {};
        ASSERT_EQ(::stat(page.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, mode);
    }
}

TEST(SavePage, ASymbolicLinkStaysALinkAndItsTargetChanges)
{
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "site" / "pages");
    const fs::path target = folder.path() / "site" / "pages" / "real.html";
    Write(target, OldText);
    // A link to a link, the second through a linked folder.
    fs::create_directory_symlink("site/pages", folder.path() / "linked");
    // Link texts count from the folder of the link: page.html leads to second.html, that to
    // linked/real.html, and linked to site/pages, so the new text belongs in site/pages/real.html.
    fs::create_symlink("linked/real.html", folder.path() / "second.html");
    fs::create_symlink("second.html", folder.path() / "page.html");
    const std::set<std::string> names = Names(folder.path());

    ASSERT_EQ(SavePage(folder.path() / "page.html", OldText, NewText).outcome, SavedPage::Outcome::Saved);

    EXPECT_TRUE(fs::is_symlink(folder.path() / "page.html"));
    // Compares the stored text of the link, so one rebuilt with an absolute path would fail though
    // it leads to the same file.
    EXPECT_EQ(fs::read_symlink(folder.path() / "page.html"), "second.html");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "second.html"));
    EXPECT_EQ(fs::read_symlink(folder.path() / "second.html"), "linked/real.html");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(Contents(target), NewText);
    EXPECT_EQ(Names(folder.path()), names);
}

TEST(SavePage, RemovesTheLeftoverOfASaveThatWasKilled)
{
    TemporaryFolder folder;
    const fs::path page = folder.path() / "page.html";
    Write(page, OldText);
    // A dot, the page's name and a fixed ending. No file of that name may be left after the save,
    // even though this save did not make it.
    Write(folder.path() / ".page.html.colourforge-save", "half a page");

    ASSERT_EQ(SavePage(page, OldText, NewText).outcome, SavedPage::Outcome::Saved);

    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"page.html"});
    EXPECT_EQ(Contents(page), NewText);
}

TEST(SavePage, WordsForWhatWentWrong)
{
    // The second member is the errno of a failed save and 0 otherwise. The words start in lower
    // case, so they fit after a prefix such as savetool's.
    EXPECT_EQ(SaveProblemText({SavedPage::Outcome::Saved, 0}), "");
    EXPECT_EQ(SaveProblemText({SavedPage::Outcome::ChangedOnDisk, 0}),
              "the file changed on disk since it was read");
    EXPECT_EQ(SaveProblemText({SavedPage::Outcome::Failed, EACCES}), "permission denied");
    EXPECT_EQ(SaveProblemText({SavedPage::Outcome::Failed, ENOSPC}), "no space left on device");
}

} // namespace
