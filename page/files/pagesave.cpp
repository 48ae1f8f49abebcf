#include "files/pagesave.h"

#include "files/pagefile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view ChangedOnDiskText = "the file changed on disk since it was read";
// The names the new file has beside the page: one fixed, so that the next save removes what
// a killed one left, and mkstemp's pattern where a file must be named from the start.
constexpr std::string_view LinkedSuffix = ".colourforge-save";
constexpr std::string_view NamedSuffix = ".colourforge-XXXXXX";

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1)
        : m_descriptor(descriptor)
    {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    Descriptor &operator=(int descriptor)
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
        return *this;
    }
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

SavedPage Failed(int error)
{
    return {SavedPage::Outcome::Failed, error};
}

SavedPage ChangedOnDisk()
{
    return {SavedPage::Outcome::ChangedOnDisk, 0};
}

// Whether the open file holds exactly `expected`, read to its end; an errno when it cannot be read.
int HoldsExactly(int file, std::string_view expected, bool &same)
{
    std::vector<char> buffer(65536);
    std::size_t compared = 0;
    same = false;
    for (;;) {
        const ssize_t count = ::read(file, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            break;
        const auto size = static_cast<std::size_t>(count);
        if (size > expected.size() - compared ||
            std::memcmp(buffer.data(), expected.data() + compared, size) != 0)
            return 0;
        compared += size;
    }
    same = compared == expected.size();
    return 0;
}

// Every byte of `text` written, through interrupted and short writes; 0 or an errno.
int WriteAll(int file, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count =
            ::write(file, text.data(), std::min<std::size_t>(text.size(), std::size_t{1} << 30));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            return EIO;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

// ".NAME" and the suffix, NAME cut short where the whole would pass the longest name.
std::string HiddenName(std::string_view name, std::string_view suffix)
{
    const std::size_t room = NAME_MAX - 1 - suffix.size();
    std::string hidden = ".";
    hidden += name.substr(0, room);
    hidden += suffix;
    return hidden;
}

// The new file while it is not yet the page: removed from the folder unless it took the
// page's place.
class NewFile {
public:
    explicit NewFile(int folder)
        : m_folder(folder)
    {}
    ~NewFile()
    {
        if (!m_name.empty()) {
            const int saved = errno;
            ::unlinkat(m_folder, m_name.c_str(), 0);
            errno = saved;
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    Descriptor file;
    const std::string &Name() const { return m_name; }
    void Named(std::string name) { m_name = std::move(name); }
    void Kept() { m_name.clear(); }

private:
    int m_folder;
    std::string m_name; // its name in the folder, once it has one
};

// Opens the new file in the folder: without a name where the file system allows, else named.
int CreateNewFile(NewFile &fresh, int folder, const std::string &folderPath, const std::string &name,
                  const SaveOptions &options)
{
    if (options.unnamedFirst) {
        fresh.file = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fresh.file.get() >= 0)
            return 0;
        // A file system without unnamed files says EOPNOTSUPP; a kernel that predates them
        // opens the folder itself for writing, which fails with EISDIR.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    std::string pattern = folderPath;
    if (pattern.back() != '/')
        pattern += '/';
    const std::size_t nameAt = pattern.size();
    pattern += HiddenName(name, NamedSuffix);
    fresh.file = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fresh.file.get() < 0)
        return errno;
    fresh.Named(pattern.substr(nameAt));
    return 0;
}

// Gives the unnamed new file its fixed name beside the page, removing a leftover first.
int NameNewFile(NewFile &fresh, int folder, const std::string &name)
{
    const std::string hidden = HiddenName(name, LinkedSuffix);
    if (::unlinkat(folder, hidden.c_str(), 0) != 0 && errno != ENOENT)
        return errno;
    // Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is not mounted.
    const std::string proc = "/proc/self/fd/" + std::to_string(fresh.file.get());
    if (::linkat(AT_FDCWD, proc.c_str(), folder, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (errno != ENOENT || ::linkat(fresh.file.get(), "", folder, hidden.c_str(), AT_EMPTY_PATH) != 0)
            return errno;
    }
    fresh.Named(hidden);
    return 0;
}

// The new file, complete and synced, with the old one's owner and permission bits, and a
// name beside the page; 0 or an errno.
int WriteNewFile(NewFile &fresh, int folder, const std::string &folderPath, const std::string &name,
                 std::string_view text, const struct stat &old, const SaveOptions &options)
{
    if (const int error = CreateNewFile(fresh, folder, folderPath, name, options))
        return error;
    if (const int error = WriteAll(fresh.file.get(), text))
        return error;
    // The owner where the system allows it (root, or the same owner), else the group alone if
    // the user is in it; the permission bits after, as a change of owner may clear some.
    if (::fchown(fresh.file.get(), old.st_uid, old.st_gid) != 0)
        static_cast<void>(::fchown(fresh.file.get(), static_cast<uid_t>(-1), old.st_gid));
    if (::fchmod(fresh.file.get(), old.st_mode & 07777) != 0)
        return errno;
    if (::fsync(fresh.file.get()) != 0)
        return errno;
    if (fresh.Name().empty())
        return NameNewFile(fresh, folder, name);
    return 0;
}

bool SameTime(const struct timespec &one, const struct timespec &other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

} // namespace

std::string SaveProblemText(const SavedPage &saved)
{
    switch (saved.outcome) {
    case SavedPage::Outcome::Saved:
        return {};
    case SavedPage::Outcome::ChangedOnDisk:
        return std::string(ChangedOnDiskText);
    case SavedPage::Outcome::Failed:
        return SystemErrorText(saved.systemError);
    }
    return {};
}

SavedPage SavePage(const std::string &path, std::string_view expected, std::string_view text,
                   SaveOptions options)
{
    if (path.empty() || path.find('\0') != std::string::npos)
        return Failed(ENOENT);
    // The file at the end of every symbolic link, by a path with none left in it.
    char *real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return Failed(errno);
    const std::string target = real;
    std::free(real);
    const std::size_t slash = target.rfind('/');
    const std::string folderPath = slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = target.substr(slash + 1);

    // Nothing is written unless the file still holds what was read.
    const Descriptor old(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (old.get() < 0)
        return errno == ELOOP ? ChangedOnDisk() : Failed(errno);
    struct stat before {};
    if (::fstat(old.get(), &before) != 0)
        return Failed(errno);
    if (!S_ISREG(before.st_mode) || static_cast<std::size_t>(before.st_size) != expected.size())
        return ChangedOnDisk();
    bool same = false;
    if (const int error = HoldsExactly(old.get(), expected, same))
        return Failed(error);
    if (!same)
        return ChangedOnDisk();
    // The file's own write permission counts, though a rename needs only the folder's.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Failed(errno);

    // Without read permission the folder can still be written into, but not synced.
    bool syncFolder = true;
    Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 && errno == EACCES) {
        folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        syncFolder = false;
    }
    if (folder.get() < 0)
        return Failed(errno);

    NewFile fresh(folder.get());
    int error = WriteNewFile(fresh, folder.get(), folderPath, name, text, before, options);
    // An unnamed file is named through /proc or with a privilege; without either, a named one.
    if (error == ENOENT && options.unnamedFirst && fresh.Name().empty())
        error = WriteNewFile(fresh, folder.get(), folderPath, name, text, before, SaveOptions{false});
    if (error != 0)
        return Failed(error);

    // Once more, as late as can be: the same file, unchanged since it was compared.
    struct stat now {};
    if (::fstatat(folder.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ChangedOnDisk() : Failed(errno);
    if (now.st_dev != before.st_dev || now.st_ino != before.st_ino || now.st_size != before.st_size ||
        !SameTime(now.st_mtim, before.st_mtim))
        return ChangedOnDisk();

    if (::renameat(folder.get(), fresh.Name().c_str(), folder.get(), name.c_str()) != 0)
        return Failed(errno);
    fresh.Kept();
    // Some file systems cannot sync a folder, and say EINVAL: their rename is as safe as it gets.
    if (syncFolder && ::fsync(folder.get()) != 0 && errno != EINVAL)
        return Failed(errno);
    return {SavedPage::Outcome::Saved, 0};
}
