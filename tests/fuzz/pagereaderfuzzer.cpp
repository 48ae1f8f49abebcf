// Reads arbitrary bytes as a page, with and without a folder of style sheets, light and
// dark, and the same bytes as an attribute value and as a CSS value, and checks that each
// reading keeps its promises and that the paths agree.
#include "files/sheetloader.h"
#include "pagecolourreader.h"
#include "problemtext.h"
#include "values/colourvalue.h"
#include "values/legacycolour.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The length is passed along because a string_view need not end in a null character.
void Fail(const char *what, std::string_view detail)
{
    std::fprintf(stderr, "invariant broken: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// Checked here by its own rules rather than with the reader's decoder.
bool IsValidUtf8(std::string_view text)
{
    // The lead byte gives the length of the sequence: 0xC3 shifted right by 5 is 6, so two bytes.
    // A byte that can only continue a sequence matches no case and gets 0, which the next check
    // turns down.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 0;
        // Also ends the check when a sequence runs past the end of the text, so the loop below
        // stays inside it.
        if (length == 0 || i + length > text.size())
            return false;
        // Each following byte must have 10 as its top two bits.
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
    return text + (" " + (found.problem ? ProblemText(*found.problem) : std::string()));
}

// A folder of a few sheets that import each other, and one that holds the input itself.
class FixedLoader : public SheetLoader {
public:
    // Keeps only a view, so the input must live as long as the loader.
    explicit FixedLoader(std::string_view input)
        : m_input(input)
    {}

    std::string Folder() const override { return "/site/"; }
    PageFile Load(const std::string &path, std::size_t) override
    {
        // Lets the fuzz input be a linked or imported sheet as well as the page.
        if (path == "/site/self.css")
            return {std::string(m_input), FileProblem::None, 0};
        // This sheet and css/b.css import each other, so reading has to end despite the circle.
        // The variable falls back to red unless something sets --y.
        if (path == "/site/a.css")
            return {"@import 'css/b.css' layer(x); :root { --x: var(--y, red) } a { color: var(--x) }",
                    FileProblem::None, 0};
        // The two imports reach back by a relative path and by one starting with a slash, which
        // exercises both ways of resolving and of naming a source.
        if (path == "/site/css/b.css")
            return {"@import '../a.css'; @import '/self.css' screen; body { background: var(--x) }",
                    FileProblem::None, 0};
        // Any other path fails as a missing file would, so a page that names unknown sheets takes
        // the problem path.
        return {{}, FileProblem::Missing, ENOENT};
    }

private:
    std::string_view m_input;
};

bool Same(const PageColours &first, const PageColours &second)
{
    for (std::size_t index = 0; index < first.attributes.size(); ++index) {
        const FoundColour &a = first.attributes[index];
        const FoundColour &b = second.attributes[index];
        if (a.colour != b.colour || a.problem != b.problem || a.remark != b.remark || a.source != b.source)
            return false;
    }
    return first.sheetProblems == second.sheetProblems;
}

// Reads the text twice with the same options, so that state kept from one call to the next shows
// up as a difference, and then checks what must hold for any result.
PageColours Read(std::string_view text, const ReadOptions &options = {})
{
    const PageColours first = ReadPageColours(text, options);
    const PageColours second = ReadPageColours(text, options);
    // No input may be refused as a whole, however broken it is.
    if (first.refusal)
        Fail("refused", ProblemText(*first.refusal));
    if (!Same(first, second))
        Fail("not deterministic", text);
    // A colour and a problem exclude each other, and a remark or source needs a colour to belong
    // to. Problem texts may quote the page's raw bytes, so they are checked to be valid UTF-8 even
    // when the page is not.
    for (const FoundColour &found : first.attributes) {
        if (found.colour && found.problem)
            Fail("a colour with a problem", ProblemText(*found.problem));
        if (!found.colour && (found.remark || !found.source.empty()))
            Fail("a remark or source without a colour", Describe(found));
        if (found.problem && !IsValidUtf8(ProblemText(*found.problem)))
            Fail("problem not UTF-8", ProblemText(*found.problem));
    }
    for (const PageProblem &problem : first.sheetProblems)
        if (!IsValidUtf8(ProblemText(problem)))
            Fail("sheet problem not UTF-8", ProblemText(problem));
    return first;
}

} // namespace

// Reads the bytes as a page in three settings, then wraps them as a BGCOLOR value and as a CSS
// value, and compares each with the parser for that value alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    Read(bytes);
    // The first option is the dark scheme; the reading after it is light, with a folder.
    Read(bytes, {true, nullptr});
    FixedLoader loader(bytes);
    const PageColours linked = Read(bytes, {false, &loader});
    // A named source must be one of the three sheets the loader can supply, written either
    // relative to the folder or from its root.
    for (const FoundColour &found : linked.attributes)
        if (found.colour && !found.source.empty() && found.source != "self.css" && found.source != "a.css" &&
            found.source != "css/b.css" && found.source != "/self.css in /site" &&
            found.source != "/a.css in /site" && found.source != "/css/b.css in /site")
            Fail("a source that was never loaded", found.source);

    // As a quoted BGCOLOR, the page gives what the legacy rules give the value.
    if (bytes.find_first_of("\"&") == std::string_view::npos) {
        // A quote would end the attribute and an ampersand could begin a character reference, so
        // only without them do the page and the parser see the same value.
        const PageColours page = Read("<body bgcolor=\"" + std::string(bytes) + "\">");
        const std::optional<Rgb> legacy = ParseLegacyColour(bytes);
        // Two empty results also count as equal, which leaves it to the next check to demand a
        // problem when no colour was taken.
        if (page.attributes[0].colour != legacy)
            Fail("BGCOLOR is not the legacy value", Describe(page.attributes[0]));
        if (!legacy && !page.attributes[0].problem)
            Fail("BGCOLOR not taken without a problem", bytes);
    }

    // As the value of a color declaration, the page gives what the CSS value gives, when the
    // bytes cannot end the declaration or the rule.
    if (bytes.find_first_of(";{}()[]\"'\\/!<>\n\r") == std::string_view::npos) {
        const PageColours page = Read("a:link { color: " + std::string(bytes) + " }");
        const ColourValue css = ReadColourValue(bytes, {});
        // Index 2 is LINK, the attribute that a:link sets.
        const FoundColour &link = page.attributes[2];
        if (css.kind == ColourValue::Kind::Colour) {
            // Compares opaque colours only. For an alpha between 0 and 1 neither this check nor
            // the next applies.
            if (css.colour.alpha >= 1 && link.colour != Displayed(css.colour))
                Fail("LINK is not the CSS value", Describe(link));
            // A fully transparent colour shows nothing of itself, so the page must report a
            // problem and give no colour.
            if (css.colour.alpha <= 0 && (link.colour || !link.problem))
                Fail("transparent taken", Describe(link));
        }
        // Other kinds of value are left unchecked, as only a colour or an unreadable value has a
        // fixed outcome here.
        if (css.kind == ColourValue::Kind::Unreadable && (link.colour || !link.problem))
            Fail("unreadable without a problem", bytes);
    }
    return 0;
}
