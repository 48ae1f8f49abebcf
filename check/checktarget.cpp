/*
 * Turns the paths given into the flat list of targets a check reads. FindCheckTargets feeds them
 * one by one to a single SiteWalk, which lists a file as it stands and walks a folder depth first.
 * The set of walked folders is shared by all the paths, so a folder given twice, or given along
 * with its parent, contributes once, where it is first met.
 */
#include "checktarget.h"

#include "files/pagefile.h"
#include "values/csskeywords.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool IsPageName(std::string_view name)
{
    constexpr std::array<std::string_view, 4> Extensions{".html", ".htm", ".xhtml", ".css"};
    return std::any_of(Extensions.begin(), Extensions.end(), [name](std::string_view extension) {
        // Strictly longer, so a file named just ".html" is no page; the test also keeps the start
        // of substr from wrapping below zero.
        return name.size() > extension.size() &&
               EqualsLowerAscii(name.substr(name.size() - extension.size()), extension);
    });
}

struct FolderCloser {
    void operator()(DIR *folder) const { ::closedir(folder); }
};

std::string Joined(const std::string &folder, const std::string &name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

class SiteWalk {
public:
    explicit SiteWalk(std::optional<FileIdentity> skipped)
        : m_skipped(skipped)
    {}

    void Given(const std::string &path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            walk(path, status);
        else
            // Read even when it is not there: the reader says why it cannot be.
            m_targets.push_back({path, {}});
    }

    // Callable only on an rvalue, because it empties the walk.
    std::vector<CheckTarget> Targets() && { return std::move(m_targets); }

private:
    void walk(const std::string &folder, const struct stat &status)
    {
        // Entered before its contents are read, so a link inside that leads back here finds it
        // present.
        if (!m_walked.insert({status.st_dev, status.st_ino}).second)
            return;
        // The names are gathered and the listing closed before any subfolder is walked, so a deep
        // tree does not hold a chain of open directories.
        std::vector<std::string> names;
        {
            const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
            if (!listing) {
                m_targets.push_back({folder, SystemErrorText(errno)});
                return;
            }
            // readdir returns null both at the end and on failure; errno, zeroed first, tells them
            // apart.
            errno = 0;
            while (const dirent *entry = ::readdir(listing.get())) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    names.emplace_back(name);
            }
            // A listing that breaks off is dropped whole, with the names already read.
            if (errno != 0) {
                m_targets.push_back({folder, SystemErrorText(errno)});
                return;
            }
        }
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            const std::string path = Joined(folder, name);
            struct stat entry {};
            if (::stat(path.c_str(), &entry) != 0) {
                if (IsPageName(name))
                    m_targets.push_back({path, {}});
            } else if (S_ISDIR(entry.st_mode)) {
                walk(path, entry);
            } else if (S_ISREG(entry.st_mode) && IsPageName(name) &&
                       m_skipped != FileIdentity{entry.st_dev, entry.st_ino}) {
                m_targets.push_back({path, {}});
            }
        }
    }

    // Consulted for files found in folders, not for one given by name. When empty it differs from
    // every FileIdentity, so nothing is skipped.
    std::optional<FileIdentity> m_skipped;
    std::set<std::pair<dev_t, ino_t>> m_walked;
    std::vector<CheckTarget> m_targets;
};

} // namespace

std::vector<CheckTarget> FindCheckTargets(const std::vector<std::string> &paths,
                                          std::optional<FileIdentity> skipped)
{
    SiteWalk walk(skipped);
    for (const std::string &path : paths)
        walk.Given(path);
    return std::move(walk).Targets();
}
