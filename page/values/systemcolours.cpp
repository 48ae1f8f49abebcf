/*
 * Looks a keyword up in a fixed table that holds a light and a dark colour for each name. The
 * row's value for the wanted scheme is unpacked from 32 bits into the fractions of an Rgba. The
 * table is constant, so lookups share no changing state and can come in any order.
 */
#include "values/systemcolours.h"

#include "values/csskeywords.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The array's size has to follow its rows: one too many does not compile, while one too few leaves
// a blank entry at the end.
struct SystemColour {
    std::string_view name; // lower case
    std::uint32_t light;   // 0xRRGGBBAA
    // Packed like the light value. There is no fallback between the two, so a colour that is the
    // same in both schemes is written twice.
    std::uint32_t dark;
};

// Read from Chromium 156's getComputedStyle under color-scheme: light and dark.
constexpr std::array<SystemColour, 44> SystemColours{{
    {"-webkit-activelink", 0xFF0000FF, 0xFF9E9EFF},
    {"-webkit-link", 0x0000EEFF, 0x9E9EFFFF},
    {"accentcolor", 0x0075FFFF, 0x0075FFFF},
    {"accentcolortext", 0xFFFFFFFF, 0xFFFFFFFF},
    {"activeborder", 0x000000FF, 0xFFFFFFFF},
    {"activecaption", 0xFFFFFFFF, 0x121212FF},
    {"activetext", 0xFF0000FF, 0xFF0000FF},
    {"appworkspace", 0xFFFFFFFF, 0x121212FF},
    {"background", 0xFFFFFFFF, 0x121212FF},
    {"buttonborder", 0x000000FF, 0xFFFFFFFF},
    {"buttonface", 0xEFEFEFFF, 0x6B6B6BFF},
    {"buttonhighlight", 0xEFEFEFFF, 0x6B6B6BFF},
    {"buttonshadow", 0xEFEFEFFF, 0x6B6B6BFF},
    {"buttontext", 0x000000FF, 0xFFFFFFFF},
    {"canvas", 0xFFFFFFFF, 0x121212FF},
    {"canvastext", 0x000000FF, 0xFFFFFFFF},
    {"captiontext", 0x000000FF, 0xFFFFFFFF},
    {"field", 0xFFFFFFFF, 0x3B3B3BFF},
    {"fieldtext", 0x000000FF, 0xFFFFFFFF},
    {"graytext", 0x808080FF, 0x808080FF},
    {"highlight", 0x0041C6CC, 0x0041C6CC},
    {"highlighttext", 0xFFFFFFFF, 0xFFFFFFFF},
    {"inactiveborder", 0x000000FF, 0xFFFFFFFF},
    {"inactivecaption", 0xFFFFFFFF, 0x121212FF},
    {"inactivecaptiontext", 0x808080FF, 0x808080FF},
    {"infobackground", 0xFFFFFFFF, 0x121212FF},
    {"infotext", 0x000000FF, 0xFFFFFFFF},
    {"linktext", 0x0000EEFF, 0x9E9EFFFF},
    {"mark", 0xFFFF00FF, 0xFFFF00FF},
    {"marktext", 0x000000FF, 0x000000FF},
    {"menu", 0xFFFFFFFF, 0x121212FF},
    {"menutext", 0x000000FF, 0xFFFFFFFF},
    {"scrollbar", 0xFFFFFFFF, 0x121212FF},
    {"selecteditem", 0x1967D2FF, 0x99C8FFFF},
    {"selecteditemtext", 0xFFFFFFFF, 0x3B3B3BFF},
    {"threeddarkshadow", 0x000000FF, 0xFFFFFFFF},
    {"threedface", 0xEFEFEFFF, 0x6B6B6BFF},
    {"threedhighlight", 0x000000FF, 0xFFFFFFFF},
    {"threedlightshadow", 0x000000FF, 0xFFFFFFFF},
    {"threedshadow", 0x000000FF, 0xFFFFFFFF},
    {"visitedtext", 0x551A8BFF, 0xD0ADF0FF},
    {"window", 0xFFFFFFFF, 0x121212FF},
    {"windowframe", 0x000000FF, 0xFFFFFFFF},
    {"windowtext", 0x000000FF, 0xFFFFFFFF},
}};

// The alpha byte is the lowest, so a row needs its final FF to be opaque. Highlight's 0x0041C6CC
// gives red 0, green 65 / 255, blue 198 / 255 and alpha 204 / 255 = 0.8.
Rgba FromPacked(std::uint32_t packed)
{
    const auto part = [packed](int shift) { return static_cast<double>((packed >> shift) & 0xFF) / 255; };
    return {part(24), part(16), part(8), part(0)};
}

} // namespace

std::optional<Rgba> FindSystemColour(std::string_view name, bool dark)
{
    // A linear search, so the rows need no particular order; with a repeated name the first row
    // would win.
    const auto found =
        std::find_if(SystemColours.begin(), SystemColours.end(),
                     [name](const SystemColour &entry) { return EqualsLowerAscii(name, entry.name); });
    if (found == SystemColours.end())
        return std::nullopt;
    return FromPacked(dark ? found->dark : found->light);
}
