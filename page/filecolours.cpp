#include "filecolours.h"

#include "csskeywords.h"
#include "foldersheetloader.h"
#include "pagefile.h"

#include <string_view>

FileColours ReadFileColours(const std::string &path, bool dark)
{
    const PageFile page = ReadPageFile(path);
    if (!page.error.empty())
        return {{}, page.error};
    FolderSheetLoader loader(path);
    const auto endsWith = [&path](std::string_view extension) {
        return path.size() >= extension.size() &&
               EqualsLowerAscii(std::string_view(path).substr(path.size() - extension.size()), extension);
    };
    // A style sheet's comments may quote markup, as "<body class=x>": it is no page.
    const bool styleSheet = endsWith(".css");
    // Chromium reads these as XML, never in quirks mode.
    const bool xml = endsWith(".xhtml") || endsWith(".xht");
    return {ReadPageColours(page.text, {dark, &loader, styleSheet, xml}), {}};
}
