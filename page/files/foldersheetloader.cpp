#include "files/foldersheetloader.h"

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace {

// The working folder with a trailing '/', or nothing where it cannot be told.
std::string WorkingFolder()
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return {};
    const std::string folder = buffer;
    return folder.ends_with('/') ? folder : folder + "/";
}

} // namespace

FolderSheetLoader::FolderSheetLoader(const std::string &pagePath)
{
    // The folder of the page's file: address, taken from the path as given and not through
    // its symbolic links, as a browser given the same path takes it.
    const std::string absolute = pagePath.starts_with('/') ? pagePath : WorkingFolder() + pagePath;
    if (!absolute.starts_with('/'))
        return;
    const std::string page = std::filesystem::path(absolute).lexically_normal().string();
    m_folder = page.substr(0, page.rfind('/') + 1);
}

std::string FolderSheetLoader::Folder() const
{
    return m_folder;
}

PageFile FolderSheetLoader::Load(const std::string &path, std::size_t largest)
{
    return ReadPageFile(path, largest);
}
