#pragma once

#include "sheetloader.h"

// Loads the style sheets of a page read from a file: from the page's folder and below, and
// never from outside it, even through a symbolic link.
class FolderSheetLoader : public SheetLoader {
public:
    explicit FolderSheetLoader(const std::string &pagePath);

    std::string Folder() const override;
    PageFile Load(const std::string &relativePath) override;

private:
    std::string m_folder;
};
