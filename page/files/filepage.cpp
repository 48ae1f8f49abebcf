#include "files/filepage.h"

#include "values/csskeywords.h"

#include <string_view>

namespace {

bool EndsWith(std::string_view path, std::string_view extension)
{
    return path.size() >= extension.size() &&
           EqualsLowerAscii(path.substr(path.size() - extension.size()), extension);
}

} // namespace

FilePage::FilePage(const std::string &path)
    : m_file(ReadPageFile(path))
    , m_loader(path)
    // A style sheet's comments may quote markup, as "<body class=x>": it is no page.
    , m_styleSheet(EndsWith(path, ".css"))
    // Chromium reads these as XML, never in quirks mode.
    , m_xml(EndsWith(path, ".xhtml") || EndsWith(path, ".xht"))
{}

ReadOptions FilePage::Options(bool dark)
{
    return {dark, &m_loader, m_styleSheet, m_xml};
}
