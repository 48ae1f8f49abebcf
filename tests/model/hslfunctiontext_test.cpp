/*
 * Checks that HslFunctionText writes a colour with as few decimals as still identify it. A table
 * fixes the exact text for chosen colours, and an exhaustive loop feeds the text of each 24-bit
 * colour to ReadSingleColour and expects the same colour back.
 */
#include "hslfunctiontext.h"
#include "values/singlecolour.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

struct HslCase {
    const char *name;
    Rgb colour;
    const char *text;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const HslCase &row, std::ostream *out)
{
    *out << row.name;
}

class HslText : public testing::TestWithParam<HslCase> {};

TEST_P(HslText, UsesTheFewestDecimals)
{
    EXPECT_EQ(HslFunctionText(GetParam().colour), GetParam().text);
}

} // namespace

// For red and blue 64, a lightness of 12.5% gives 0.25 * 255 = 63.75, which rounds to 64, while
// 12% gives 61 and 13% gives 66, so one decimal is needed. For 255, 0, 1 the hue is about 359.76:
// written as 360 it would equal 0 and lose the blue of 1.
INSTANTIATE_TEST_SUITE_P(
    Colours, HslText,
    testing::Values(HslCase{"dark_purple_needs_one_decimal", {64, 0, 64}, "hsl(300, 100%, 12.5%)"},
                    HslCase{"black", {0, 0, 0}, "hsl(0, 0%, 0%)"},
                    HslCase{"white", {255, 255, 255}, "hsl(0, 0%, 100%)"},
                    HslCase{"grey_has_no_hue", {128, 128, 128}, "hsl(0, 0%, 50%)"},
                    HslCase{"red", {255, 0, 0}, "hsl(0, 100%, 50%)"},
                    HslCase{"blue", {0, 0, 255}, "hsl(240, 100%, 50%)"},
                    HslCase{"orange", {255, 136, 0}, "hsl(32, 100%, 50%)"},
                    HslCase{"hue_just_below_360_is_not_written_360", {255, 0, 1}, "hsl(359.8, 100%, 50%)"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Every colour: what Copy hsl() puts on the clipboard, pasted back into a row, is the same
// colour again.
TEST(HslTextRoundTrip, EveryColourReadsBackAsItself)
{
    int failures = 0;
    for (int value = 0; value < 1 << 24; ++value) {
        // Red is the top byte here, so the loop value printed in a failure is the RRGGBB number in
        // decimal.
        const Rgb colour{static_cast<std::uint8_t>(value >> 16),
                         static_cast<std::uint8_t>((value >> 8) & 0xFF),
                         static_cast<std::uint8_t>(value & 0xFF)};
        const std::string text = HslFunctionText(colour);
        const SingleColour read = ReadSingleColour(text, Rgb{});
        // The presence check comes first because the colour is dereferenced after it. The counter
        // rises on each mismatch, but only the first ten are reported, which keeps a broken
        // conversion from printing millions of messages.
        if ((!read.colour || *read.colour != colour) && ++failures <= 10)
            ADD_FAILURE() << text << " does not read back as " << value;
    }
    EXPECT_EQ(failures, 0);
}
