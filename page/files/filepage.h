#pragma once

#include "files/foldersheetloader.h"
#include "files/pagefile.h"
#include "pagecolourreader.h"

#include <string>

// A page or style sheet read from a file as the window reads one: the style sheets it links
// from wherever on the disk they lie, a .css file as a style sheet whatever it holds, and
// .xhtml and .xht files as XML. The window and the site check both start here.
class FilePage {
public:
    explicit FilePage(const std::string &path);
    FilePage(const FilePage &) = delete;
    FilePage &operator=(const FilePage &) = delete;

    // Not empty: the file was not read, and why ("no such file or directory").
    std::string Error() const { return FileProblemText(m_file); }
    const std::string &Text() const { return m_file.text; }
    // How to read the text for its colours in either scheme; the options lead to this page's
    // loader, so they serve while it lives.
    ReadOptions Options(bool dark);

private:
    PageFile m_file;
    FolderSheetLoader m_loader;
    bool m_styleSheet;
    bool m_xml;
};
