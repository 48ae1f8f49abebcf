/*
 * Checks how a translucent CSS colour looks once painted over an opaque one. Each row's text goes
 * through ParseCssColour, and the colour read is laid over the row's background by CompositeOver
 * and compared as hex text. A row therefore depends on parsing and blending together, and a wrong
 * alpha from the parser shows up as a wrong blend.
 */
#include "rgbtext.h"
#include "values/csscolour.h"
#include "values/rgba.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct CompositeCase {
    const char *name;
    const char *value;
    Rgb below;
    const char *expected;
};

// Prints the inputs of the blend, so a failure can be worked out by hand from the message.
void PrintTo(const CompositeCase &testCase, std::ostream *stream)
{
    *stream << testCase.name << ": " << testCase.value << " over " << RgbText(testCase.below);
}

class Composite : public testing::TestWithParam<CompositeCase> {};

TEST_P(Composite, PaintsAsChromiumDoes)
{
    const CssColour read = ParseCssColour(GetParam().value);
    // Ends the row here if the text gave no plain colour, since read.colour would then say nothing
    // about blending.
    ASSERT_EQ(read.kind, CssColourKind::Colour);
    // For "color(srgb 1.2 -0.1 0.5 / 0.5)" red is 1.2 × 0.5 × 255 = 153, or 99 in hex; clipping
    // 1.2 to 1 first would give about 80. The negative green takes nothing from the 128 below,
    // half of which is 40 in hex.
    EXPECT_EQ(RgbText(CompositeOver(read.colour, GetParam().below)), GetParam().expected);
}

} // namespace

// Read from Chromium 156: each colour painted by headless chromium over a box of the colour
// below. A blend in floating point rounded at the end is one step off in the four rows from
// "dark_blue_grey" to "green_tenth_over_white".
INSTANTIATE_TEST_SUITE_P(
    TranslucentColours, Composite,
    testing::Values(
        CompositeCase{"black_half_over_white", "rgba(0,0,0,0.5)", {255, 255, 255}, "7F7F7F"},
        CompositeCase{"white_half_over_black", "rgba(255,255,255,0.5)", {0, 0, 0}, "808080"},
        CompositeCase{"red_half_over_blue", "rgba(255,0,0,0.5)", {0, 0, 255}, "80007F"},
        CompositeCase{"alpha_zero_leaves_what_is_below", "rgba(0,0,0,0)", {12, 34, 56}, "0C2238"},
        CompositeCase{"least_alpha", "rgba(0,0,0,0.002)", {255, 255, 255}, "FEFEFE"},
        CompositeCase{"most_alpha_short_of_one", "rgba(0,0,0,0.998)", {255, 255, 255}, "010101"},
        CompositeCase{"system_colour_with_alpha", "Highlight", {255, 255, 255}, "3367D1"},
        CompositeCase{"dark_blue_grey", "rgb(100 150 200 / 0.37)", {20, 40, 60}, "31506F"},
        CompositeCase{"purple_over_navy", "rgba(165,77,202,0.366)", {24, 37, 48}, "4B3368"},
        CompositeCase{"blue_over_indigo", "rgba(47,138,242,0.647)", {33, 31, 158}, "2964D5"},
        CompositeCase{"green_tenth_over_white", "rgba(10,200,30,0.1)", {255, 255, 255}, "E6F9E8"},
        CompositeCase{
            "mix_faded_by_its_shares", "color-mix(in srgb, red 30%, blue 30%)", {0, 255, 0}, "4D664D"},
        CompositeCase{
            "beyond_srgb_blended_before_clipping", "color(srgb 1.2 -0.1 0.5 / 0.5)", {0, 128, 255}, "9940BF"},
        CompositeCase{"oklch_beyond_srgb", "oklch(0.7 0.4 30 / 0.25)", {40, 40, 40}, "721E1E"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });
