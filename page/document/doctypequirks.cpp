/*
 * Decides quirks mode by reading a doctype from left to right: the name, a keyword, then up to two
 * quoted identifiers. Small lambdas share one position in the text, so the order of their calls is
 * the order of the parts. A doctype that breaks this form puts the page in quirks mode; one that
 * keeps it is compared, in lower case, with the identifiers known to ask for quirks. What follows
 * the last identifier read isn't looked at.
 */
#include "document/doctypequirks.h"

#include "syntax/pagetext.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The public identifiers, in lower case, of the doctypes that keep a page in quirks mode, as
// HTML lists them; every one of IETF's HTML DTDs is among them.
constexpr std::string_view QuirksPublicPrefixes[] = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer 2.0 ",
    "-//microsoft//dtd internet explorer 3.0 ",
    "-//netscape comm. corp.//dtd html//",
    "-//netscape comm. corp.//dtd strict html//",
    "-//o'reilly and associates//dtd html 2.0//",
    "-//o'reilly and associates//dtd html extended 1.0//",
    "-//o'reilly and associates//dtd html extended relaxed 1.0//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//softquad software//dtd hotmetal pro 6.0::19990601::extensions to html 4.0//",
    "-//softquad//dtd hotmetal pro 4.0::19971010::extensions to html 4.0//",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sun microsystems corp.//dtd hotjava html//",
    "-//sun microsystems corp.//dtd hotjava strict html//",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html 2.0//",
    "-//webtechs//dtd mozilla html//",
};

} // namespace

bool IsQuirksDoctype(std::string_view doctype)
{
    std::size_t position = 0;
    const auto skipWhitespace = [&] {
        while (position < doctype.size() && IsAsciiWhitespace(doctype[position]))
            ++position;
    };
    // Stops at a quote as well as at whitespace, so an identifier may follow its keyword with no
    // space between. At the end of the text it gives an empty word.
    const auto word = [&] {
        skipWhitespace();
        const std::size_t start = position;
        while (position < doctype.size() && !IsAsciiWhitespace(doctype[position]) &&
               doctype[position] != '"' && doctype[position] != '\'')
            ++position;
        return LowerAscii(doctype.substr(start, position - start));
    };
    // A quoted identifier; nothing when it is missing, and a quote left open forces quirks.
    bool unclosed = false;
    const auto identifier = [&]() -> std::optional<std::string> {
        skipWhitespace();
        if (position >= doctype.size() || (doctype[position] != '"' && doctype[position] != '\''))
            return std::nullopt;
        // The closing quote must be of the same kind as the opening one, so the other kind may
        // stand inside.
        const std::size_t end = doctype.find(doctype[position], position + 1);
        if (end == std::string_view::npos) {
            unclosed = true;
            return std::nullopt;
        }
        std::string text = LowerAscii(doctype.substr(position + 1, end - position - 1));
        position = end + 1;
        return text;
    };
    if (word() != "html")
        return true;
    // A plain "html" leaves the keyword empty and both identifiers unset, and so reaches the
    // return of false below.
    const std::string keyword = word();
    std::optional<std::string> publicId;
    std::optional<std::string> systemId;
    if (keyword == "public") {
        publicId = identifier();
        if (!publicId)
            return true;
        // The system identifier is optional here: a missing one is accepted, and an open quote is
        // caught by the test of unclosed further down.
        systemId = identifier();
    } else if (keyword == "system") {
        systemId = identifier();
        if (!systemId)
            return true;
    } else if (!keyword.empty()) {
        return true;
    }
    if (unclosed)
        return true;
    if (systemId == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd")
        return true;
    if (!publicId)
        return false;
    // These three must match whole, unlike the prefixes below, which leave the end of the
    // identifier open.
    if (*publicId == "-//w3o//dtd w3 html strict 3.0//en//" ||
        *publicId == "-/w3c/dtd html 4.0 transitional/en" || *publicId == "html")
        return true;
    // Chromium takes an empty system identifier for none.
    if ((!systemId || systemId->empty()) && (publicId->starts_with("-//w3c//dtd html 4.01 frameset//") ||
                                             publicId->starts_with("-//w3c//dtd html 4.01 transitional//")))
        return true;
    // For example, "-//IETF//DTD HTML 2.0//EN" is lowered and then begins with "-//ietf//dtd
    // html", so the page is in quirks mode.
    return std::any_of(std::begin(QuirksPublicPrefixes), std::end(QuirksPublicPrefixes),
                       [&](std::string_view prefix) { return publicId->starts_with(prefix); });
}
