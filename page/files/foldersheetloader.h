#pragma once

#include "files/sheetloader.h"

// Loads the style sheets of a page read from a file: regular files anywhere on the disk,
// through symbolic links, from addresses taken against the page's folder.
class FolderSheetLoader : public SheetLoader {
public:
    explicit FolderSheetLoader(const std::string &pagePath);

    std::string Folder() const override;
    PageFile Load(const std::string &path, std::size_t largest) override;

private:
    std::string m_folder;
};
