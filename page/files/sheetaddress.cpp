#include "files/sheetaddress.h"

#include "syntax/pagetext.h"
#include "values/csskeywords.h"

#include <vector>

namespace {

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t position = 0; position < text.size(); ++position) {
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

// An absolute path with its "." and ".." segments gone, as a URL's path loses them: ".." at
// the root stays there, and a path that ends in a folder ("a/", "a/.", "a/..") keeps its
// trailing '/'.
std::string Normalised(std::string_view path)
{
    std::vector<std::string_view> parts;
    bool endsInFolder = false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        const bool last = slash == path.size();
        endsInFolder = last && (part.empty() || part == "." || part == "..");
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != "." && !(part.empty() && last)) {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string joined;
    for (std::string_view part : parts)
        joined.append("/").append(part);
    return joined.empty() || endsInFolder ? joined + "/" : joined;
}

} // namespace

std::variant<SheetPath, ProblemKind> ResolveSheetAddress(std::string_view address, std::string_view from)
{
    address = Trimmed(address);
    address = address.substr(0, address.find_first_of("?#"));
    std::size_t schemeEnd = 0;
    while (schemeEnd < address.size() &&
           (IsAsciiAlpha(address[schemeEnd]) ||
            (schemeEnd > 0 && (IsAsciiDigit(address[schemeEnd]) || address[schemeEnd] == '+' ||
                               address[schemeEnd] == '-' || address[schemeEnd] == '.'))))
        ++schemeEnd;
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
            rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
        }
        // A file: address from the root is that path on the disk, whatever the page's folder.
        const std::string path = PercentDecoded(rest);
        return SheetPath{Normalised(path.starts_with("/") ? path : std::string(from) + path), false};
    }
    if (address.starts_with("//"))
        return ProblemKind::LinkedNotLocal; // the network, with the page's scheme
    const std::string path = PercentDecoded(address);
    // Written for a site served from its own root: the root is found when the sheet is.
    if (path.starts_with("/"))
        return SheetPath{Normalised(path).substr(1), true};
    return SheetPath{Normalised(std::string(from) + path), false};
}
