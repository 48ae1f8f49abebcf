/*
 * Checks reading one colour from free text, with CSS notations and bare hex digits both accepted.
 * ReadSingleColour gets the text and the colour beneath it, and each row compares three results:
 * the opaque colour shown, the problem text and whether blending took place. One group holds
 * values that give a colour, the other values that give a problem instead.
 */
#include "rgbtext.h"
#include "values/singlecolour.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SingleCase {
    const char *name;
    const char *text;
    // Passed in for opaque rows too, where it must not affect the result.
    Rgb below;
    const char *colour; // RgbText: "none" when there is none
    // Empty in the rows that give a colour; otherwise the exact message, so rewording one breaks
    // its row.
    const char *problem;
    // True where alpha lies strictly between 0 and 1. An opaque colour needs no blending, and a
    // fully transparent one is reported as a problem.
    bool blended;
};

void PrintTo(const SingleCase &testCase, std::ostream *stream)
{
    *stream << testCase.name << ": \"" << testCase.text << "\" over " << RgbText(testCase.below);
}

class ReadSingle : public testing::TestWithParam<SingleCase> {};

TEST_P(ReadSingle, GivesTheColourShown)
{
    const SingleColour read = ReadSingleColour(GetParam().text, GetParam().below);
    // "f008" over blue doubles its digits to ff, 00, 00 and alpha 88, which is 136 of 255. Red
    // becomes 136, or 88 in hex, and 119 of the blue is left, or 77 in hex: 880077.
    EXPECT_EQ(RgbText(read.colour), GetParam().colour);
    EXPECT_EQ(read.problem, GetParam().problem);
    EXPECT_EQ(read.blended, GetParam().blended);
}

constexpr Rgb White{255, 255, 255};
constexpr Rgb Blue{0, 0, 255};

// Used by both groups; the row names become part of the test names.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

} // namespace

// The blended colours were read from Chromium 156 painting the same values.
INSTANTIATE_TEST_SUITE_P(
    Colours, ReadSingle,
    testing::Values(SingleCase{"hash_three_digits", "#abc", White, "AABBCC", "", false},
                    SingleCase{"bare_three_digits", "abc", White, "AABBCC", "", false},
                    SingleCase{"bare_six_digits_trimmed", " \tFF8000\n", White, "FF8000", "", false},
                    SingleCase{"bare_ten_digits", "11223344ff", White, "none", "not a colour", false},
                    SingleCase{"bare_eight_digits", "112233ff", White, "112233", "", false},
                    SingleCase{"bare_four_digits_blended", "f008", Blue, "880077", "", true},
                    SingleCase{"name", "  RebeccaPurple ", White, "663399", "", false},
                    SingleCase{"word_that_looks_hex", "bad", White, "BBAADD", "", false},
                    SingleCase{"rgb_blended_over_white", "rgba(255, 0, 0, 0.5)", White, "FF7F7F", "", true},
                    SingleCase{"rgb_blended_over_blue", "rgb(255 0 0 / 50%)", Blue, "80007F", "", true},
                    SingleCase{"hsl", "hsl(120 100% 25%)", White, "008000", "", false},
                    SingleCase{"hwb", "hwb(30 20% 30%)", White, "B37333", "", false},
                    SingleCase{"oklch_out_of_gamut", "oklch(0.7 0.4 30)", White, "FF0000", "", false},
                    SingleCase{"light_scheme", "light-dark(red, blue)", White, "FF0000", "", false}),
    Name);

// White space alone counts as empty here, since trimming comes first. Hex digits pass in lengths
// of 3, 4, 6 and 8, so "12345" is refused, and "#red" is not looked up as a name once its '#' is
// dropped. With alpha zero the row expects a problem rather than the colour below.
INSTANTIATE_TEST_SUITE_P(
    Problems, ReadSingle,
    testing::Values(SingleCase{"empty", "", White, "none", "empty", false},
                    SingleCase{"only_whitespace", " \n ", White, "none", "empty", false},
                    SingleCase{"five_digits", "12345", White, "none", "not a colour", false},
                    SingleCase{"hash_and_word", "#red", White, "none", "not a colour", false},
                    SingleCase{"two_colours", "red blue", White, "none", "not a colour", false},
                    SingleCase{"currentcolor", "currentColor", White, "none",
                               "currentcolor takes the colour of a page's text", false},
                    SingleCase{"inherit", "inherit", White, "none", "a CSS-wide keyword, not a colour",
                               false},
                    SingleCase{"transparent", "transparent", Blue, "none", "transparent", false},
                    SingleCase{"alpha_zero", "rgba(0, 0, 255, 0)", White, "none", "transparent", false},
                    SingleCase{"bare_hex_alpha_zero", "0000ff00", White, "none", "transparent", false}),
    Name);
