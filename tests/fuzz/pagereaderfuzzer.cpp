// Reads arbitrary bytes as a page, and the same bytes as an attribute value and as a CSS
// value, and checks that each reading keeps its promises and that the paths agree.
#include "csscolour.h"
#include "legacycolour.h"
#include "pagecolourreader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char *what, std::string_view detail)
{
    std::fprintf(stderr, "invariant broken: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Checked here by its own rules rather than with the reader's decoder.
bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::string Describe(const FoundColour &found)
{
    char text[64];
    if (found.colour)
        std::snprintf(text, sizeof text, "%02X%02X%02X", found.colour->red, found.colour->green,
                      found.colour->blue);
    else
        std::snprintf(text, sizeof text, "none");
    return text + (" " + found.problem);
}

PageColours Read(std::string_view text)
{
    const PageColours first = ReadPageColours(text);
    const PageColours second = ReadPageColours(text);
    if (!first.refusal.empty())
        Fail("refused", first.refusal);
    for (std::size_t index = 0; index < first.attributes.size(); ++index) {
        const FoundColour &found = first.attributes[index];
        if (found.colour != second.attributes[index].colour ||
            found.problem != second.attributes[index].problem)
            Fail("not deterministic", text);
        if (found.colour && !found.problem.empty())
            Fail("a colour with a problem", found.problem);
        if (!found.problem.empty() && found.problem.rfind("not taken (", 0) != 0)
            Fail("problem", found.problem);
        if (!IsValidUtf8(found.problem))
            Fail("problem not UTF-8", found.problem);
    }
    return first;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    Read(bytes);

    // As a quoted BGCOLOR, the page gives what the legacy rules give the value.
    if (bytes.find('"') == std::string_view::npos) {
        const PageColours page = Read("<body bgcolor=\"" + std::string(bytes) + "\">");
        const std::optional<Rgb> legacy = ParseLegacyColour(bytes);
        if (page.attributes[0].colour != legacy)
            Fail("BGCOLOR is not the legacy value", Describe(page.attributes[0]));
        if (!legacy && page.attributes[0].problem.empty())
            Fail("BGCOLOR not taken without a problem", bytes);
    }

    // As the value of a color declaration, the page gives what the CSS value gives, when the
    // bytes cannot end the declaration or the rule.
    if (bytes.find_first_of(";{}()[]\"'\\/!<>\n\r") == std::string_view::npos) {
        const PageColours page = Read("a:link { color: " + std::string(bytes) + " }");
        const CssColour css = ParseCssColour(bytes);
        const FoundColour &link = page.attributes[2];
        const bool opaque = css.kind == CssColourKind::Colour && css.colour.alpha >= 1;
        if (link.colour.has_value() != opaque || (link.colour && *link.colour != Displayed(css.colour)))
            Fail("LINK is not the CSS value", Describe(link));
        if (css.kind == CssColourKind::Colour && !opaque && link.problem != "not taken (transparent)")
            Fail("not opaque", link.problem);
        if (css.kind != CssColourKind::Colour && link.problem.empty())
            Fail("unreadable without a problem", bytes);
    }
    return 0;
}
