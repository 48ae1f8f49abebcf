/*
 * Checks how ReadSingleColour turns typed text into one opaque colour, or into a message saying
 * why it can't. Accepted rows give the text and the colour lying below it, and compare the result
 * together with its blended flag. Refused rows compare the exact message and require that no
 * colour comes back.
 */
#include "rgbtext.h"
#include "singlecolour.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

// The colour below matters only to rows with alpha; opaque rows pass White merely to fill the
// field.
struct SingleCase {
    const char *name;
    const char *text;
    Rgb below;
    const char *expected; // "RRGGBB", with " blended" when it was
};

const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

class ReadsOneColour : public testing::TestWithParam<SingleCase> {};

TEST_P(ReadsOneColour, AsTheRowTakesIt)
{
    const SingleColour read = ReadSingleColour(GetParam().text, GetParam().below);
    // Folding the flag into the text lets one comparison catch both a wrong colour and a blend
    // reported wrongly.
    EXPECT_EQ(RgbText(read.colour) + (read.blended ? " blended" : ""), GetParam().expected);
    EXPECT_TRUE(read.problem.empty()) << read.problem;
}

struct RefusedCase {
    const char *name;
    const char *text;
    const char *problem;
};

class RefusesWhatIsNotOneColour : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesWhatIsNotOneColour, AndSaysWhy)
{
    const SingleColour read = ReadSingleColour(GetParam().text, White);
    EXPECT_FALSE(read.colour.has_value());
    EXPECT_EQ(read.problem, GetParam().problem);
}

} // namespace

// Alpha is mixed into the colour below: 80 hex is 128/255, so black over white leaves 255 - 128 =
// 127, or 7F, and white over black gives 128, or 80. A fully clear colour returns the one below
// and still counts as blended.
INSTANTIATE_TEST_SUITE_P(
    Syntaxes, ReadsOneColour,
    testing::Values(SingleCase{"three_digits", "#f80", White, "FF8800"},
                    SingleCase{"three_digits_without_hash", "f80", White, "FF8800"},
                    SingleCase{"six_digits_without_hash", "400040", White, "400040"},
                    SingleCase{"spaces_and_newline_around", "  #ff8800\n", White, "FF8800"},
                    SingleCase{"keyword", "Olive", White, "808000"},
                    SingleCase{"hsl_space_syntax", "hsl(30 100% 50%)", White, "FF8000"},
                    SingleCase{"rgb_comma_syntax", "rgb(1, 2, 3)", White, "010203"},
                    SingleCase{"eight_digits_opaque", "#102030ff", White, "102030"},
                    SingleCase{"half_black_over_white", "#00000080", White, "7F7F7F blended"},
                    SingleCase{"half_white_over_black", "#ffffff80", Black, "808080 blended"},
                    SingleCase{"four_digits_clear", "#f000", Rgb{1, 2, 3}, "010203 blended"}),
    Name);

// Messages quote the text with its outer spaces trimmed. The last row has 44 characters, of which
// the first 40 are quoted, followed by an ellipsis.
INSTANTIATE_TEST_SUITE_P(Problems, RefusesWhatIsNotOneColour,
                         testing::Values(RefusedCase{"empty", "", "the text is empty"},
                                         RefusedCase{"only_spaces", " \t ", "the text is empty"},
                                         RefusedCase{"word", " banana ", "“banana” is not a colour"},
                                         RefusedCase{"two_colours", "red blue", "“red blue” is not a colour"},
                                         RefusedCase{"five_hex_digits", "#12345", "“#12345” is not a colour"},
                                         RefusedCase{"long_text_quoted_by_its_start",
                                                     "0123456789012345678901234567890123456789tail",
                                                     "“0123456789012345678901234567890123456789…” is not a "
                                                     "colour"}),
                         Name);
