/*
 * Checks the reading of CSS colour values and of the background shorthand against tables of input
 * and expected result. Each input goes through one of the two parsers, and Text flattens the
 * outcome to a six-digit code, "not opaque" or "unreadable", so that one string comparison covers
 * all three kinds. Several groups of rows share the test for plain colour values, while the
 * shorthand has its own. Translucent and unreadable values are kept apart throughout, because the
 * first is valid CSS without a solid colour.
 */
#include "csscolour.h"
#include "rgbtext.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// "RRGGBB", "not opaque" or "unreadable".
std::string Text(const CssColour &colour)
{
    switch (colour.kind) {
    case CssColourKind::Opaque:
        return RgbText(colour.colour);
    case CssColourKind::NotOpaque:
        return "not opaque";
    // Leaves the switch for the shared return below, so the function also returns a text for a
    // kind outside the listed ones.
    case CssColourKind::Unreadable:
        break;
    }
    return "unreadable";
}

// The field value is the CSS text as it would stand in a declaration, and expected is one of the
// forms Text can return.
struct CssCase {
    const char *name;
    const char *value;
    const char *expected;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const CssCase &row, std::ostream *out)
{
    *out << row.name;
}

// Shared by all groups below. GoogleTest needs names made of letters, digits and underscores that
// are unique within one group, so red may appear in two groups but not twice in the same one.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

class CssColourValue : public testing::TestWithParam<CssCase> {};

TEST_P(CssColourValue, ReadsAsABrowserDoes)
{
    EXPECT_EQ(Text(ParseCssColour(GetParam().value)), GetParam().expected);
}

class CssBackground : public testing::TestWithParam<CssCase> {};

// Goes through the shorthand parser, which must find the colour among images, positions and repeat
// words, where the plain parser refuses anything beside the colour.
TEST_P(CssBackground, GivesItsColour)
{
    EXPECT_EQ(Text(ParseCssBackgroundColour(GetParam().value)), GetParam().expected);
}

} // namespace

// Short forms double each digit, so #ABC is AABBCC, and a fourth digit is the alpha: f becomes ff
// and is opaque, d becomes dd and is not. The words currentcolor and inherit depend on the
// surrounding page, so they have no colour of their own here. Comments and outer spaces are
// skipped, and a value with nothing else in it is unreadable.
INSTANTIATE_TEST_SUITE_P(
    HashesAndKeywords, CssColourValue,
    testing::Values(CssCase{"three_digits", "#ABC", "AABBCC"}, CssCase{"six_digits", "#a1B2c3", "A1B2C3"},
                    CssCase{"four_digits_opaque", "#abcf", "AABBCC"},
                    CssCase{"four_digits_translucent", "#abcd", "not opaque"},
                    CssCase{"eight_digits_opaque", "#a1b2c3ff", "A1B2C3"},
                    CssCase{"eight_digits_translucent", "#a1b2c380", "not opaque"},
                    CssCase{"five_digits", "#abcde", "unreadable"}, CssCase{"non_hex", "#ggg", "unreadable"},
                    CssCase{"hash_alone", "#", "unreadable"}, CssCase{"keyword", "red", "FF0000"},
                    CssCase{"keyword_upper_case", "REBECCAPURPLE", "663399"},
                    CssCase{"keyword_with_spaces_and_comment", "  /* the brand */ lime ", "00FF00"},
                    CssCase{"transparent", "Transparent", "not opaque"},
                    CssCase{"currentcolor", "currentcolor", "unreadable"},
                    CssCase{"inherit", "inherit", "unreadable"},
                    CssCase{"not_a_keyword", "reddish", "unreadable"},
                    CssCase{"two_colours", "red blue", "unreadable"}, CssCase{"empty", "", "unreadable"},
                    CssCase{"only_a_comment", "/* red */", "unreadable"},
                    CssCase{"length", "12px", "unreadable"}, CssCase{"quoted", "\"red\"", "unreadable"}),
    Name);

// Halves round up: 50% of 255 is 127.5 and gives 80 in hex, and 12.5 gives 0D. Channels outside
// the range are clamped, so 300, -20 and 12.4 become FF, 00 and 0C. The comma form is stricter
// than the space form: it allows neither none nor a mix of percentages and numbers. A missing
// closing bracket at the end of the text is accepted, while a number too large for a double is
// not.
INSTANTIATE_TEST_SUITE_P(
    RgbFunctions, CssColourValue,
    testing::Values(CssCase{"commas", "rgb(255, 128, 0)", "FF8000"},
                    CssCase{"spaces", "rgb(255 128 0)", "FF8000"},
                    CssCase{"function_name_any_case", "RGB(1 2 3)", "010203"},
                    CssCase{"rgba_with_opaque_alpha", "rgba(255,128,0,1)", "FF8000"},
                    CssCase{"rgba_translucent", "rgba(255, 128, 0, 0.5)", "not opaque"},
                    CssCase{"rgba_without_alpha", "rgba(1, 2, 3)", "010203"},
                    CssCase{"rgb_with_alpha_after_slash", "rgb(255 128 0 / 50%)", "not opaque"},
                    CssCase{"alpha_one_hundred_percent", "rgb(255 128 0 / 100%)", "FF8000"},
                    CssCase{"alpha_above_one_is_opaque", "rgb(255 128 0 / 2)", "FF8000"},
                    CssCase{"alpha_none", "rgb(1 2 3 / none)", "not opaque"},
                    CssCase{"percentages_round_half_up", "rgb(100%, 50%, 0%)", "FF8000"},
                    CssCase{"percentage_and_number_in_spaces", "rgb(100% 128 0)", "FF8000"},
                    CssCase{"percentage_and_number_in_commas", "rgb(100%, 128, 0)", "unreadable"},
                    CssCase{"clamped", "rgb(300, -20, 12.4)", "FF000C"},
                    CssCase{"fraction_rounds_half_up", "rgb(12.5 0 0)", "0D0000"},
                    CssCase{"exponent", "rgb(1e2 0 +0)", "640000"},
                    CssCase{"none_in_spaces", "rgb(none 128 0)", "008000"},
                    CssCase{"none_in_commas", "rgb(none, 128, 0)", "unreadable"},
                    CssCase{"comment_inside", "rgb(1/**/ 2 3)", "010203"},
                    CssCase{"two_arguments", "rgb(1 2)", "unreadable"},
                    CssCase{"mixed_separators", "rgb(1, 2 3)", "unreadable"},
                    CssCase{"alpha_with_comma_in_spaces", "rgb(1 2 3, 1)", "unreadable"},
                    CssCase{"five_arguments", "rgba(1, 2, 3, 1, 1)", "unreadable"},
                    CssCase{"unclosed_at_the_end", "rgb(1 2 3", "010203"},
                    CssCase{"something_after", "rgb(1 2 3) blue", "unreadable"},
                    CssCase{"variable", "rgb(var(--r) 0 0)", "unreadable"},
                    CssCase{"angle_in_rgb", "rgb(1deg 2 3)", "unreadable"},
                    CssCase{"overflowing_number", "rgb(1e999 0 0)", "unreadable"}),
    Name);

// Hues wrap around the circle: -120 is read as 240 and 480 as 120. Half a turn, 200 gradians and
// pi radians all mean 180 degrees, hence the same 00FFFF. Saturation and lightness are clamped to
// 100% instead of wrapping. Green at 25% lightness has a channel of 0.5 * 255 = 127.5, which
// rounds up to 80 in hex.
INSTANTIATE_TEST_SUITE_P(HslFunctions, CssColourValue,
                         testing::Values(CssCase{"red", "hsl(0, 100%, 50%)", "FF0000"},
                                         CssCase{"green_rounds_half_up", "hsl(120 100% 25%)", "008000"},
                                         CssCase{"grey_rounds_half_up", "hsl(0 0% 50%)", "808080"},
                                         CssCase{"orange", "hsl(30, 100%, 50%)", "FF8000"},
                                         CssCase{"degrees", "hsl(240deg 100% 50%)", "0000FF"},
                                         CssCase{"turns", "hsl(0.5turn 100% 50%)", "00FFFF"},
                                         CssCase{"gradians", "hsl(200grad, 100%, 50%)", "00FFFF"},
                                         CssCase{"radians", "hsl(3.14159265rad 100% 50%)", "00FFFF"},
                                         CssCase{"negative_hue", "hsl(-120, 100%, 50%)", "0000FF"},
                                         CssCase{"hue_past_a_turn", "hsl(480, 100%, 50%)", "00FF00"},
                                         CssCase{"saturation_clamped", "hsl(0 150% 50%)", "FF0000"},
                                         CssCase{"lightness_clamped", "hsl(0 100% 120%)", "FFFFFF"},
                                         CssCase{"numbers_in_spaces", "hsl(0 100 50)", "FF0000"},
                                         CssCase{"numbers_in_commas", "hsl(0, 100, 50)", "unreadable"},
                                         CssCase{"hsla_translucent", "hsla(0, 100%, 50%, 0.5)", "not opaque"},
                                         CssCase{"alpha_after_slash", "hsl(0 100% 50% / 1)", "FF0000"},
                                         CssCase{"hue_none", "hsl(none 100% 50%)", "FF0000"},
                                         CssCase{"unknown_unit", "hsl(10px 100% 50%)", "unreadable"},
                                         CssCase{"other_colour_function", "lab(50% 40 59)", "unreadable"}),
                         Name);

// A shorthand without a colour sets the background colour to transparent, so it counts as not
// opaque and not as unreadable. Colours inside a gradient belong to an image and are not taken.
// The bracket inside the quoted file name must not end the url(), or the red at the end would be
// misread. One invalid part, such as a five-digit hash, makes the whole value unreadable.
INSTANTIATE_TEST_SUITE_P(
    Shorthand, CssBackground,
    testing::Values(CssCase{"colour_alone", "#fafafa", "FAFAFA"},
                    CssCase{"colour_among_other_parts", "#fafafa url(bg.png) no-repeat fixed", "FAFAFA"},
                    CssCase{"colour_last", "url(\"a)b.png\") center / cover red", "FF0000"},
                    CssCase{"colour_function", "top left rgb(0 0 255)", "0000FF"},
                    CssCase{"no_colour_is_transparent", "url(x.png) repeat-x", "not opaque"},
                    CssCase{"none", "none", "not opaque"},
                    CssCase{"gradient_is_an_image", "linear-gradient(red, blue)", "not opaque"},
                    CssCase{"translucent_colour", "rgba(0,0,0,0.5) url(x.png)", "not opaque"},
                    CssCase{"transparent", "transparent", "not opaque"},
                    CssCase{"two_colours", "red blue", "unreadable"},
                    CssCase{"variable", "var(--page)", "unreadable"},
                    CssCase{"inherit", "inherit", "unreadable"},
                    CssCase{"invalid_hash", "#abcde url(x.png)", "unreadable"}),
    Name);
