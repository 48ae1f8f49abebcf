/*
 * Turns the address in a style sheet link into a path below the page's folder, or into the reason
 * it is refused. The query and fragment are cut, the scheme and host are checked, and what remains
 * is percent-decoded. Only then are "." and ".." worked out, so encoded dots and slashes count
 * like plain ones.
 */
#include "sheetaddress.h"

#include "csskeywords.h"
#include "pagetext.h"

#include <vector>

namespace {

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t position = 0; position < text.size(); ++position) {
        // A '%' without two hex digits after it is kept as it stands. "%2F" becomes 2 * 16 + 15 =
        // 47, a '/'.
        if (text[position] == '%' && position + 2 < text.size() &&
            HexDigitValue(static_cast<unsigned char>(text[position + 1])) >= 0 &&
            HexDigitValue(static_cast<unsigned char>(text[position + 2])) >= 0) {
            decoded += static_cast<char>(HexDigitValue(static_cast<unsigned char>(text[position + 1])) * 16 +
                                         HexDigitValue(static_cast<unsigned char>(text[position + 2])));
            position += 2;
        } else {
            decoded += text[position];
        }
    }
    return decoded;
}

// "a/./b/../c" as "a/c"; nothing when ".." climbs above the start.
std::variant<std::string, ProblemKind> Normalised(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The comparison includes the end so that the last part is handled; after a trailing '/' that
    // part is empty and is dropped.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        if (part == "..") {
            if (parts.empty())
                return ProblemKind::LinkedOutsideFolder;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    // Nothing is left of an empty path or of "a/..", which name the folder itself rather than a
    // file in it.
    if (parts.empty())
        return ProblemKind::LinkedOutsideFolder;
    std::string joined;
    for (std::string_view part : parts)
        joined.append(joined.empty() ? "" : "/").append(part);
    return joined;
}

} // namespace

std::variant<std::string, ProblemKind> ResolveSheetAddress(std::string_view address, std::string_view from,
                                                           std::string_view pageFolder)
{
    address = Trimmed(address);
    // This comes before decoding, so an encoded "%3F" or "%23" stays part of the file name.
    address = address.substr(0, address.find_first_of("?#"));
    std::size_t schemeEnd = 0;
    // A scheme starts with a letter. In "css/a.css" the scan stops at '/', not ':', so the address
    // is taken as a path.
    while (schemeEnd < address.size() &&
           (IsAsciiAlpha(address[schemeEnd]) ||
            (schemeEnd > 0 && (IsAsciiDigit(address[schemeEnd]) || address[schemeEnd] == '+' ||
                               address[schemeEnd] == '-' || address[schemeEnd] == '.'))))
        ++schemeEnd;
    std::string path;
    if (schemeEnd > 0 && schemeEnd < address.size() && address[schemeEnd] == ':') {
        if (!EqualsLowerAscii(address.substr(0, schemeEnd), "file"))
            return ProblemKind::LinkedNotLocal;
        std::string_view rest = address.substr(schemeEnd + 1);
        if (rest.starts_with("//")) {
            rest.remove_prefix(2);
            const std::size_t slash = rest.find('/');
            const std::string_view host = rest.substr(0, slash);
            if (!host.empty() && !EqualsLowerAscii(host, "localhost"))
                return ProblemKind::LinkedNotLocal;
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        }
        path = PercentDecoded(rest);
    } else if (address.starts_with("//")) {
        return ProblemKind::LinkedNotLocal; // the network, with the page's scheme
    } else {
        path = PercentDecoded(address);
    }
    if (path.starts_with("/")) {
        // The added '/' keeps a folder "/site" from matching "/site2/a.css".
        const std::string folder = std::string(pageFolder) + "/";
        const std::variant<std::string, ProblemKind> absolute = Normalised(path);
        if (const std::string *inside = std::get_if<std::string>(&absolute)) {
            // Normalised() drops the leading '/', which is put back to compare with the absolute
            // folder.
            const std::string full = "/" + *inside;
            if (!pageFolder.empty() && full.starts_with(folder))
                return full.substr(folder.size());
        }
        return ProblemKind::LinkedOutsideFolder;
    }
    // Joined before normalising, so "../a.css" linked from "css/" gives "a.css", while from "" it
    // climbs out and is refused. `from` must be empty or end in '/'.
    return Normalised(std::string(from) + path);
}
