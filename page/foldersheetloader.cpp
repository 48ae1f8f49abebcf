/*
 * Settles the page's folder once, then reads sheets by paths below it, checking where each path
 * really leads first.
 */
#include "foldersheetloader.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// The path with every symbolic link and "." and ".." resolved, or nothing.
std::string RealPath(const std::string &path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

} // namespace

FolderSheetLoader::FolderSheetLoader(const std::string &pagePath)
{
    // Links are resolved here because Load compares resolved paths with this folder.
    std::string page = RealPath(pagePath);
    if (page.empty())
        page = pagePath;
    const std::size_t slash = page.rfind('/');
    m_folder = slash == std::string::npos ? RealPath(".") : page.substr(0, slash);
}

std::string FolderSheetLoader::Folder() const
{
    return m_folder;
}

PageFile FolderSheetLoader::Load(const std::string &relativePath)
{
    const std::string path = m_folder + "/" + relativePath;
    const std::string real = RealPath(path);
    // The added slash keeps "/site-x/a.css" from passing as inside "/site". A path that does not
    // resolve goes on to ReadPageFile, whose result is returned.
    if (!real.empty() && !real.starts_with(m_folder + "/"))
        return {{}, "outside the page's folder"};
    return ReadPageFile(path);
}
