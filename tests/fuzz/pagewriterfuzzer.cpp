// Writes colours into arbitrary pages and checks the writer's promises by reading the result
// again: every colour asked for is shown, a page that was read is still read, the light
// colours stay when the dark ones are written, and writing the same colours again changes
// nothing.
#include "pagecolourreader.h"
#include "writer/pagewriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Fail(const char *what, std::string_view page)
{
    std::fprintf(stderr, "invariant broken: %s\n%.*s\n", what, static_cast<int>(page.size()), page.data());
    std::abort();
}

// The first bytes choose the colours: a byte of flags (which attributes, the dark scheme), then
// three bytes an attribute; the rest is the page.
constexpr std::size_t ChoiceSize = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < ChoiceSize)
        return 0;
    const std::uint8_t flags = data[0];
    ColoursToWrite colours;
    for (std::size_t attribute = 0; attribute < 5; ++attribute)
        if (flags & (1u << attribute))
            colours[attribute] =
                Rgb{data[1 + 3 * attribute], data[2 + 3 * attribute], data[3 + 3 * attribute]};
    const ReadOptions options{.dark = (flags & 0x80) != 0, .styleSheet = (flags & 0x40) != 0};
    const std::string_view page(reinterpret_cast<const char *>(data) + ChoiceSize, size - ChoiceSize);

    const WrittenPage written = WriteColoursIntoPage(page, colours, options);
    if (written.outcome != WrittenPage::Outcome::Written)
        return 0;
    const PageColours before = ReadPageColours(page, options);
    const PageColours after = ReadPageColours(written.text, options);
    if (!before.refusal && after.refusal)
        Fail("the written page is refused", written.text);
    for (std::size_t attribute = 0; attribute < 5; ++attribute) {
        const FoundColour &shown = after.attributes[attribute];
        // Where the page sets nothing, a browser's own colour shows.
        const bool browsers = !shown.colour && !shown.problem && !options.dark &&
                              colours[attribute] == BrowserLightColours[attribute];
        if (colours[attribute] && shown.colour != colours[attribute] && !browsers)
            Fail("a colour asked for is not shown", written.text);
    }
    if (options.dark) {
        const ReadOptions light{.styleSheet = options.styleSheet};
        const PageColours lightBefore = ReadPageColours(page, light);
        const PageColours lightAfter = ReadPageColours(written.text, light);
        for (std::size_t attribute = 0; attribute < 5; ++attribute)
            if (lightBefore.attributes[attribute].colour != lightAfter.attributes[attribute].colour)
                Fail("a light colour changed with the dark ones", written.text);
    }
    if (WriteColoursIntoPage(written.text, colours, options).outcome != WrittenPage::Outcome::Unchanged)
        Fail("writing the same colours again changes the page", written.text);
    return 0;
}
