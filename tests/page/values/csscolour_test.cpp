/*
 * Checks the CSS colour parser by reducing each parsed value to a short text and comparing it with
 * what the browser painted. The fixtures share CssCase and differ in the call they make: a colour
 * in the light scheme, a colour in the dark scheme, or the colour inside a background shorthand.
 * Text does the reduction, so a row covers parsing, conversion to sRGB and rounding at once.
 * Tables of accepted values sit beside tables of errors, where "unreadable" is the usual result.
 * One separate test looks at the colour behind currentcolor, which the text form leaves out.
 */
#include "rgbtext.h"
#include "values/csscolour.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Backdrop for colours with alpha. The recorded numbers were painted on white, so another backdrop
// would break the rows marked translucent.
constexpr Rgb White{255, 255, 255};

// The element's own `color` in every table, as the browser pages that gave the numbers set it.
constexpr Rgba CurrentColour{200 / 255.0, 100 / 255.0, 50 / 255.0, 1};

// "RRGGBB" as painted on white, with " translucent" when the colour has alpha; or
// "transparent", "currentcolor", a CSS-wide keyword, or "unreadable".
std::string Text(const CssColour &colour)
{
    // There is no default case, so a compiler can warn when a new kind is added without a text of
    // its own.
    switch (colour.kind) {
    case CssColourKind::Colour:
        // Tested before the translucent case, since a colour with no alpha would otherwise print
        // as plain white and hide that it is clear. Its channels are ignored: rgba(10, 20, 30, 0)
        // is just "transparent".
        if (colour.colour.alpha <= 0)
            return "transparent";
        // For "#abcd" alpha is DD, 221/255, so red comes to 170 * 0.867 + 255 * 0.133 = 181, which
        // is B5. The suffix keeps such a row distinct from an opaque colour that paints the same.
        if (colour.colour.alpha < 1)
            return RgbText(CompositeOver(colour.colour, White)) + " translucent";
        return RgbText(Displayed(colour.colour));
    // Only the kind is printed. The colour carried with it is checked by CssCurrentColour below.
    case CssColourKind::CurrentColour:
        return "currentcolor";
    case CssColourKind::Inherit:
        return "inherit";
    case CssColourKind::Initial:
        return "initial";
    case CssColourKind::Unset:
        return "unset";
    case CssColourKind::Revert:
        return "revert";
    case CssColourKind::RevertLayer:
        return "revert-layer";
    // Leaves the switch for the shared return below, which also answers for a value outside the
    // enumeration.
    case CssColourKind::Unreadable:
        break;
    }
    return "unreadable";
}

// One row for any of the three fixtures. The same value may stand in several tables with different
// results, as Canvas does for the light and dark schemes.
struct CssCase {
    const char *name;
    const char *value;
    const char *expected;
};

// A failing row names itself and its value rather than its bytes.
void PrintTo(const CssCase &testCase, std::ostream *stream)
{
    *stream << testCase.name << ": " << testCase.value;
}

// Names need to be unique only within one instantiation, because the test's full name also holds
// the table's prefix and the fixture. That is why none_in_commas can appear in two tables.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

class CssColourValue : public testing::TestWithParam<CssCase> {};

TEST_P(CssColourValue, PaintsAsChromiumDoes)
{
    // The context holds the colour that currentcolor stands for and a flag for the dark scheme,
    // which is off here.
    EXPECT_EQ(Text(ParseCssColour(GetParam().value, {CurrentColour, false})), GetParam().expected);
}

// A fixture of its own, because the scheme is fixed in the test body and is not a field of the
// row.
class CssColourInDarkScheme : public testing::TestWithParam<CssCase> {};

TEST_P(CssColourInDarkScheme, PaintsAsChromiumDoes)
{
    // With the flag set, system colours and light-dark() take their dark side. The current colour
    // stays the same, so the scheme is the only difference from the test above.
    EXPECT_EQ(Text(ParseCssColour(GetParam().value, {CurrentColour, true})), GetParam().expected);
}

class CssBackground : public testing::TestWithParam<CssCase> {};

TEST_P(CssBackground, GivesItsColour)
{
    // Goes through the shorthand parser, which has to find the colour among images, positions and
    // sizes. A shorthand without any colour is valid and gives "transparent", not "unreadable".
    EXPECT_EQ(Text(ParseCssBackgroundColour(GetParam().value, {CurrentColour, false})), GetParam().expected);
}

TEST(CssCurrentColour, CarriesTheContextsColour)
{
    const CssColour read = ParseCssColour("currentColor", {CurrentColour, false});
    EXPECT_EQ(read.kind, CssColourKind::CurrentColour);
    // The kind alone would let a parser forget the context. Comparing the colour shows that it
    // travels with the result, so a caller can paint without looking it up again.
    EXPECT_EQ(read.colour, CurrentColour);
}

} // namespace

// These keywords are reported as their own kinds and not turned into a colour. They count only
// when they are the whole value: spaces, comments and letter case don't matter, but a second part
// or a place inside a function makes the value unreadable.
INSTANTIATE_TEST_SUITE_P(
    KeywordsTheCascadeResolves, CssColourValue,
    testing::Values(CssCase{"inherit", "inherit", "inherit"}, CssCase{"initial", "initial", "initial"},
                    CssCase{"unset", "unset", "unset"}, CssCase{"revert", "revert", "revert"},
                    CssCase{"revert_layer", "revert-layer", "revert-layer"},
                    CssCase{"keyword_any_case_with_comment", " INHERIT /* from body */", "inherit"},
                    CssCase{"currentcolor", "currentcolor", "currentcolor"},
                    CssCase{"keyword_and_colour", "inherit red", "unreadable"},
                    CssCase{"keyword_in_a_function", "rgb(inherit 0 0)", "unreadable"}),
    Name);

// The numbers in every table below were read from Chromium 156: painted on white by headless
// chromium with --force-color-profile=srgb, and "unreadable" where CSS.supports() said no.
INSTANTIATE_TEST_SUITE_P(
    Hashes, CssColourValue,
    testing::Values(CssCase{"three_digits", "#ABC", "AABBCC"}, CssCase{"six_digits", "#a1B2c3", "A1B2C3"},
                    CssCase{"four_digits_opaque", "#abcf", "AABBCC"},
                    CssCase{"four_digits_translucent", "#abcd", "B5C4D3 translucent"},
                    CssCase{"eight_digits_opaque", "#a1b2c3ff", "A1B2C3"},
                    CssCase{"eight_digits_translucent", "#a1b2c380", "D0D8E1 translucent"},
                    CssCase{"eight_digits_alpha_zero", "#a1b2c300", "transparent"},
                    CssCase{"keyword", "red", "FF0000"},
                    CssCase{"keyword_upper_case", "REBECCAPURPLE", "663399"},
                    CssCase{"keyword_with_spaces_and_comment", "  /* the brand */ lime ", "00FF00"},
                    CssCase{"transparent", "Transparent", "transparent"}),
    Name);

// Channels are clamped to 0-255 and then rounded: 300 gives FF, -20 gives 00, 12.5 gives 0D and
// 12.4999 gives 0C. Alpha is clamped too, so 2 is opaque and -1 is clear, while "none" counts as
// 0. The opaque 50% channel, 127.5, is expected as 80, yet black at half alpha or a zero channel
// over white is expected as 7F, so the two paths can't share one rounding rule blindly. A missing
// closing bracket at the end of the text is accepted.
INSTANTIATE_TEST_SUITE_P(
    Rgb, CssColourValue,
    testing::Values(CssCase{"commas", "rgb(255, 128, 0)", "FF8000"},
                    CssCase{"spaces", "rgb(255 128 0)", "FF8000"},
                    CssCase{"function_name_any_case", "RGB(1 2 3)", "010203"},
                    CssCase{"rgba_with_opaque_alpha", "rgba(255,128,0,1)", "FF8000"},
                    CssCase{"rgba_translucent", "rgba(255, 128, 0, 0.5)", "FFBF7F translucent"},
                    CssCase{"rgba_without_alpha", "rgba(1, 2, 3)", "010203"},
                    CssCase{"rgb_with_alpha_after_slash", "rgb(255 128 0 / 50%)", "FFBF7F translucent"},
                    CssCase{"alpha_one_hundred_percent", "rgb(255 128 0 / 100%)", "FF8000"},
                    CssCase{"alpha_above_one_is_opaque", "rgb(255 128 0 / 2)", "FF8000"},
                    CssCase{"alpha_below_zero_is_transparent", "rgb(255 128 0 / -1)", "transparent"},
                    CssCase{"alpha_none", "rgb(1 2 3 / none)", "transparent"},
                    CssCase{"alpha_zero", "rgba(10, 20, 30, 0)", "transparent"},
                    CssCase{"alpha_thirty_seven_hundredths", "rgb(100 150 200 / 0.37)", "C6D8EB translucent"},
                    CssCase{"percentages_round_half_up", "rgb(100%, 50%, 0%)", "FF8000"},
                    CssCase{"percentages_between", "rgb(20%, 33.3%, 87%)", "3355DE"},
                    CssCase{"percentages_clamped", "rgb(120% -10% 40%)", "FF0066"},
                    CssCase{"percentage_and_number_in_spaces", "rgb(100% 128 0)", "FF8000"},
                    CssCase{"clamped", "rgb(300, -20, 12.4)", "FF000C"},
                    CssCase{"fraction_rounds_half_up", "rgb(12.5 0 0)", "0D0000"},
                    CssCase{"fraction_just_below_half", "rgb(12.4999 0 0)", "0C0000"},
                    CssCase{"exponent", "rgb(1e2 0 +0)", "640000"},
                    CssCase{"none_in_spaces", "rgb(none 128 0)", "008000"},
                    CssCase{"comment_inside", "rgb(1/**/ 2 3)", "010203"},
                    CssCase{"unclosed_at_the_end", "rgb(1 2 3", "010203"},
                    CssCase{"calc_channel", "rgb(calc(100 + 28) 0 calc(50% * 2))", "8000FF"},
                    CssCase{"calc_alpha", "rgb(0 0 0 / calc(1 / 4))", "BFBFBF translucent"},
                    CssCase{"min_max_clamp", "rgb(min(10, 20) max(10, 20) clamp(0, 300, 255))", "0A14FF"},
                    CssCase{"legacy_alpha_percentage", "rgba(0, 0, 255, 30%)", "B2B2FF translucent"}),
    Name);

// The comma form is stricter than the spaced one: it takes neither "none" nor a mix of percentages
// and numbers, and its alpha follows a comma, not a slash. Separators can't be mixed within one
// function. A calc() may not add a number to a percentage, although whole channels of both types
// may stand side by side in the spaced form. The overflowing number is the exception in this
// table: 1e999 is still a number, so it clamps to 255 and gives FF0000.
INSTANTIATE_TEST_SUITE_P(
    RgbErrors, CssColourValue,
    testing::Values(CssCase{"percentage_and_number_in_commas", "rgb(100%, 128, 0)", "unreadable"},
                    CssCase{"none_in_commas", "rgb(none, 128, 0)", "unreadable"},
                    CssCase{"two_arguments", "rgb(1 2)", "unreadable"},
                    CssCase{"mixed_separators", "rgb(1, 2 3)", "unreadable"},
                    CssCase{"alpha_with_comma_in_spaces", "rgb(1 2 3, 1)", "unreadable"},
                    CssCase{"slash_in_commas", "rgb(1, 2, 3 / 1)", "unreadable"},
                    CssCase{"five_arguments", "rgba(1, 2, 3, 1, 1)", "unreadable"},
                    CssCase{"something_after", "rgb(1 2 3) blue", "unreadable"},
                    CssCase{"angle_in_rgb", "rgb(1deg 2 3)", "unreadable"},
                    CssCase{"overflowing_number", "rgb(1e999 0 0)", "FF0000"},
                    CssCase{"calc_number_plus_percentage", "rgb(calc(10 + 10%) 0 0)", "unreadable"},
                    CssCase{"five_digits", "#abcde", "unreadable"}, CssCase{"non_hex", "#ggg", "unreadable"},
                    CssCase{"hash_alone", "#", "unreadable"},
                    CssCase{"not_a_keyword", "reddish", "unreadable"},
                    CssCase{"two_colours", "red blue", "unreadable"}, CssCase{"empty", "", "unreadable"},
                    CssCase{"only_a_comment", "/* red */", "unreadable"},
                    CssCase{"length", "12px", "unreadable"}, CssCase{"quoted", "\"red\"", "unreadable"},
                    CssCase{"unknown_function", "rgbx(1 2 3)", "unreadable"}),
    Name);

// Hues wrap into one turn: -120 becomes 240, blue, and 480 becomes 120, green. Half a turn is
// given as 0.5turn, 200grad and 3.14159265rad, with 00FFFF each time. A saturation of "none"
// counts as 0, so hsl(120 none 40%) is a grey of 0.4 * 255 = 102, or 66. Where whiteness and
// blackness exceed 100% together the hue drops out and the grey is their ratio: 70 / (70 + 60) *
// 255 is about 137, or 89.
INSTANTIATE_TEST_SUITE_P(
    HslAndHwb, CssColourValue,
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
                    CssCase{"hue_far_past", "hsl(3610 100% 50%)", "FF2A00"},
                    CssCase{"saturation_clamped", "hsl(0 150% 50%)", "FF0000"},
                    CssCase{"lightness_clamped", "hsl(0 100% 120%)", "FFFFFF"},
                    CssCase{"numbers_in_spaces", "hsl(0 100 50)", "FF0000"},
                    CssCase{"hsla_translucent", "hsla(0, 100%, 50%, 0.5)", "FF7F7F translucent"},
                    CssCase{"alpha_after_slash", "hsl(0 100% 50% / 1)", "FF0000"},
                    CssCase{"hue_none", "hsl(none 100% 50%)", "FF0000"},
                    CssCase{"saturation_none", "hsl(120 none 40%)", "666666"},
                    CssCase{"legacy_angle_hue", "hsl(90deg, 50%, 50%)", "80BF40"},
                    CssCase{"hwb_plain", "hwb(30 20% 30%)", "B37333"},
                    CssCase{"hwb_numbers", "hwb(200 10 10)", "1AA2E6"},
                    CssCase{"hwb_white_and_black_over_one", "hwb(0 70% 60%)", "898989"},
                    CssCase{"hwb_none", "hwb(none 0% 0%)", "FF0000"},
                    CssCase{"hwb_translucent", "hwb(120 0% 0% / 0.25)", "BFFFBF translucent"}),
    Name);

// With commas hsl() insists on percentages and refuses "none", while the spaced form in the table
// above takes both plain numbers and "none". hwb() has no comma form at all. A hue must be a
// number or an angle, so a length or a percentage is refused.
INSTANTIATE_TEST_SUITE_P(HslAndHwbErrors, CssColourValue,
                         testing::Values(CssCase{"numbers_in_commas", "hsl(0, 100, 50)", "unreadable"},
                                         CssCase{"unknown_unit", "hsl(10px 100% 50%)", "unreadable"},
                                         CssCase{"percentage_hue", "hsl(10% 100% 50%)", "unreadable"},
                                         CssCase{"hwb_commas", "hwb(30, 20%, 30%)", "unreadable"},
                                         CssCase{"none_in_commas", "hsl(none, 100%, 50%)", "unreadable"}),
                         Name);

// Percentages have a different reference for each channel: 62.8% lightness in oklch() is 0.628,
// and 50% chroma in lch() is 75. Lightness is clamped, so lab(150 0 0) is white and lab(-10 0 0)
// black, and a negative chroma becomes 0, leaving a grey. Hues wrap as in hsl(): 400 is 40, and
// 0.25turn is 90 degrees. Colours that sRGB can't show are brought to its edge, which is why the
// out_of_gamut rows have a channel at 00 or FF.
INSTANTIATE_TEST_SUITE_P(
    LabLchOklabOklch, CssColourValue,
    testing::Values(CssCase{"lab_in_gamut", "lab(50% 40 59)", "BF5702"},
                    CssCase{"lab_percentages", "lab(60% 50% -30%)", "DF5CD5"},
                    CssCase{"lab_out_of_gamut", "lab(50 100 -100)", "C900FF"},
                    CssCase{"lab_lightness_clamped", "lab(150 0 0)", "FFFFFF"},
                    CssCase{"lab_negative_lightness", "lab(-10 0 0)", "000000"},
                    CssCase{"lch_in_gamut", "lch(50 30 120)", "697E49"},
                    CssCase{"lch_out_of_gamut", "lch(50 200 30)", "FF0003"},
                    CssCase{"lch_chroma_percentage", "lch(70 50% 250)", "00BDFF"},
                    CssCase{"lch_negative_chroma", "lch(60 -20 40)", "919191"},
                    CssCase{"lch_hue_wraps", "lch(60 40 400)", "CB7A65"},
                    CssCase{"lch_hue_none", "lch(60 40 none)", "D07392"},
                    CssCase{"oklab_in_gamut", "oklab(0.6 0.1 -0.1)", "9F63BA"},
                    CssCase{"oklab_percentages", "oklab(40% 25% 50%)", "910000"},
                    CssCase{"oklab_out_of_gamut", "oklab(0.5 0.4 0)", "F0005A"},
                    CssCase{"oklch_in_gamut", "oklch(0.5 0.2 260)", "0559D2"},
                    CssCase{"oklch_out_of_gamut", "oklch(0.7 0.4 30)", "FF0000"},
                    CssCase{"oklch_lightness_percentage", "oklch(62.8% 0.258 29.23)", "FF0000"},
                    CssCase{"oklch_lightness_above_one", "oklch(1.2 0.1 100)", "FFFFB2"},
                    CssCase{"oklch_hue_negative", "oklch(0.7 0.1 -60)", "A890D4"},
                    CssCase{"oklch_hue_turn", "oklch(0.7 0.1 0.25turn)", "B79C51"},
                    CssCase{"oklch_translucent", "oklch(0.5 0.1 200 / 40%)", "99C7CA translucent"},
                    CssCase{"lab_alpha_none", "lab(50 20 20 / none)", "transparent"}),
    Name);

// Many rows feed the same triple 0.2 0.4 0.6 through different spaces, so a mixed-up matrix or
// transfer curve shows as a wrong colour. In srgb it is simply 51, 102, 153, or 336699. Values
// outside 0 to 1 are accepted and clamped only for display: 1.2 paints FF and -0.1 paints 00. xyz
// and xyz-d50 have different white points, hence their different blues.
INSTANTIATE_TEST_SUITE_P(ColorFunction, CssColourValue,
                         testing::Values(CssCase{"srgb", "color(srgb 0.2 0.4 0.6)", "336699"},
                                         CssCase{"srgb_percentages", "color(srgb 20% 40% 60%)", "336699"},
                                         CssCase{"srgb_out_of_range", "color(srgb 1.2 -0.1 0.5)", "FF0080"},
                                         CssCase{"srgb_linear", "color(srgb-linear 0.2 0.4 0.6)", "7CAACB"},
                                         CssCase{"display_p3", "color(display-p3 0.2 0.4 0.6)", "1A689D"},
                                         CssCase{"display_p3_red", "color(display-p3 1 0 0)", "FF0000"},
                                         CssCase{"a98_rgb", "color(a98-rgb 0.2 0.4 0.6)", "00669C"},
                                         CssCase{"prophoto_rgb", "color(prophoto-rgb 0.2 0.4 0.6)", "0082B0"},
                                         CssCase{"rec2020", "color(rec2020 0.2 0.4 0.6)", "0078A8"},
                                         CssCase{"xyz", "color(xyz 0.2 0.4 0.6)", "00C9C6"},
                                         CssCase{"xyz_d50", "color(xyz-d50 0.2 0.4 0.6)", "00CAE3"},
                                         CssCase{"xyz_d65", "color(xyz-d65 0.5 0.5 0.5)", "CCB7B4"},
                                         CssCase{"none_channel", "color(display-p3 none 0.5 0.5)", "008281"},
                                         CssCase{"translucent", "color(srgb 0 0 1 / 0.3)",
                                                 "B2B2FF translucent"}),
                         Name);

// color() needs a known space name first, then three channels separated by spaces. Angles are
// refused since none of its spaces has a hue.
INSTANTIATE_TEST_SUITE_P(ColorFunctionErrors, CssColourValue,
                         testing::Values(CssCase{"unknown_space", "color(adobe 0.2 0.4 0.6)", "unreadable"},
                                         CssCase{"no_space", "color(0.2 0.4 0.6)", "unreadable"},
                                         CssCase{"two_channels", "color(srgb 0.2 0.4)", "unreadable"},
                                         CssCase{"commas", "color(srgb, 0.2, 0.4, 0.6)", "unreadable"},
                                         CssCase{"hue_in_color", "color(srgb 10deg 0.4 0.6)", "unreadable"}),
                         Name);

// A single percentage fixes the other: red 20% leaves blue 80%, giving 33 and CC. Sums over 100%
// are scaled down, while 30% and 30% mix evenly and leave an alpha of 0.6. Colours are
// premultiplied, so red with transparent stays pure red at half alpha. A missing channel is taken
// from the other colour: none and 200 give 200, or C8. Hues follow the shorter arc unless told
// otherwise; increasing from 300 to 60 passes 360, so the middle is red, while decreasing gives
// 180, cyan.
INSTANTIATE_TEST_SUITE_P(
    ColorMix, CssColourValue,
    testing::Values(
        CssCase{"srgb_halves", "color-mix(in srgb, red, blue)", "800080"},
        CssCase{"no_space_is_oklab", "color-mix(red, blue)", "8C53A2"},
        CssCase{"oklab", "color-mix(in oklab, #ff8800, #0044aa)", "8C7381"},
        CssCase{"oklch_shorter", "color-mix(in oklch, red, blue)", "BA00C2"},
        CssCase{"oklch_white_hue_powerless", "color-mix(in oklch, white, blue)", "73A3FF"},
        CssCase{"hsl_longer_hue", "color-mix(in hsl longer hue, red, blue)", "00FF00"},
        CssCase{"hsl_increasing_hue", "color-mix(in hsl increasing hue, hsl(300 100% 50%), hsl(60 100% 50%))",
                "FF0000"},
        CssCase{"hsl_decreasing_hue", "color-mix(in hsl decreasing hue, hsl(300 100% 50%), hsl(60 100% 50%))",
                "00FFFF"},
        CssCase{"lch_shorter_across_zero", "color-mix(in lch, lch(60 40 350), lch(60 40 30))", "D27386"},
        CssCase{"hwb", "color-mix(in hwb, hwb(0 10% 10%), hwb(120 30% 20%))", "D9D933"},
        CssCase{"lab", "color-mix(in lab, lab(40 20 -30), lab(80 -40 50) 25%)", "797588"},
        CssCase{"xyz", "color-mix(in xyz, red 70%, lime)", "DA9500"},
        CssCase{"xyz_d50", "color-mix(in xyz-d50, red, lime)", "BCBC00"},
        CssCase{"srgb_linear", "color-mix(in srgb-linear, red, blue)", "BC00BC"},
        CssCase{"display_p3", "color-mix(in display-p3, red, blue)", "800A91"},
        CssCase{"a98_rgb", "color-mix(in a98-rgb, red, blue)", "800080"},
        CssCase{"prophoto_rgb", "color-mix(in prophoto-rgb, red, blue)", "BA039D"},
        CssCase{"rec2020", "color-mix(in rec2020, red, blue)", "A21393"},
        CssCase{"one_percentage_gives_the_other", "color-mix(in srgb, red 20%, blue)", "3300CC"},
        CssCase{"second_percentage_only", "color-mix(in srgb, red, blue 20%)", "CC0033"},
        CssCase{"percentage_before_colour", "color-mix(in srgb, 20% red, blue)", "3300CC"},
        CssCase{"percentages_over_hundred_scaled", "color-mix(in srgb, red 80%, blue 80%)", "800080"},
        CssCase{"percentages_under_hundred_fade", "color-mix(in srgb, red 30%, blue 30%)",
                "B366B3 translucent"},
        CssCase{"zero_and_hundred", "color-mix(in srgb, red 0%, blue 100%)", "0000FF"},
        CssCase{"with_transparent_premultiplied", "color-mix(in srgb, red, transparent)",
                "FF7F7F translucent"},
        CssCase{"with_translucent", "color-mix(in oklab, rgb(0 0 255 / 0.5), yellow)", "B5D7BF translucent"},
        CssCase{"missing_channel_taken_from_other", "color-mix(in srgb, rgb(none 0 0), rgb(200 100 50))",
                "C83219"},
        CssCase{"missing_hue_taken_from_other", "color-mix(in oklch, oklch(0.6 0.1 none), oklch(0.8 0.1 90))",
                "B79C51"},
        CssCase{"nested", "color-mix(in srgb, color-mix(in srgb, red, blue), lime)", "408040"},
        CssCase{"with_currentcolor", "color-mix(in srgb, currentcolor, white)", "E4B299"},
        CssCase{"calc_percentage", "color-mix(in srgb, red calc(25% + 5%), blue)", "4D00B3"}),
    Name);

// Each percentage must lie within 0 to 100 by itself, even though a sum above 100 is accepted. Two
// zeros are the exception in this table: the value is readable and gives "transparent", which also
// spares the scaling a division by zero. A hue method is refused where the space has no hue.
INSTANTIATE_TEST_SUITE_P(
    ColorMixErrors, CssColourValue,
    testing::Values(CssCase{"three_colours", "color-mix(in srgb, red, blue, lime)", "unreadable"},
                    CssCase{"both_zero", "color-mix(in srgb, red 0%, blue 0%)", "transparent"},
                    CssCase{"negative_percentage", "color-mix(in srgb, red -10%, blue)", "unreadable"},
                    CssCase{"over_hundred_percentage", "color-mix(in srgb, red 150%, blue)", "unreadable"},
                    CssCase{"hue_method_in_rectangular_space", "color-mix(in srgb longer hue, red, blue)",
                            "unreadable"},
                    CssCase{"unknown_space", "color-mix(in cmyk, red, blue)", "unreadable"},
                    CssCase{"number_as_share", "color-mix(in srgb, red 0.5, blue)", "unreadable"},
                    CssCase{"one_colour", "color-mix(in srgb, red)", "unreadable"}),
    Name);

// Channel keywords carry the origin's values on the function's own scale: r, g and b run to 255 in
// rgb() but to 1 in color(), so calc(r / 2) is 127.5 in the first and calc(g + 0.5) is a half in
// the second. They may stand in any position, so "b r g" of rgb(10 20 30) gives 1E0A14. Alpha is
// inherited when no slash follows; with one, calc(alpha * 2) turns 0.4 into 0.8. Currentcolor
// serves as an origin too: its 200, 100, 50 read as "g r b" gives 64C832.
INSTANTIATE_TEST_SUITE_P(
    RelativeColours, CssColourValue,
    testing::Values(
        CssCase{"rgb_same", "rgb(from red r g b)", "FF0000"},
        CssCase{"rgb_alpha", "rgb(from red r g b / 0.5)", "FF7F7F translucent"},
        CssCase{"rgb_calc", "rgb(from red calc(r / 2) g b)", "800000"},
        CssCase{"rgb_swap", "rgb(from rgb(10 20 30) b r g)", "1E0A14"},
        CssCase{"rgb_keeps_origin_alpha", "rgb(from rgb(0 0 255 / 0.4) r g b)", "9999FF translucent"},
        CssCase{"rgb_alpha_keyword", "rgb(from rgb(0 0 255 / 0.4) r g b / calc(alpha * 2))",
                "3333FF translucent"},
        CssCase{"rgb_from_hex", "rgb(from #336699 r g calc(b + 51))", "3366CC"},
        CssCase{"rgb_channel_above_range", "rgb(from red calc(r * 2) 300 b)", "FFFF00"},
        CssCase{"hsl_rotate", "hsl(from red calc(h + 120) s l)", "00FF00"},
        CssCase{"hsl_from_grey_hue", "hsl(from grey h s l)", "808080"},
        CssCase{"hsl_lighten", "hsl(from #336699 h s calc(l + 20))", "6699CC"},
        CssCase{"hwb_from", "hwb(from blue h calc(w + 20) b)", "3333FF"},
        CssCase{"lab_from", "lab(from red l a b)", "FF0000"},
        CssCase{"lch_from_halve_chroma", "lch(from orange l calc(c / 2) h)", "E3B071"},
        CssCase{"oklab_from", "oklab(from #123456 calc(l + 0.2) a b)", "486C91"},
        CssCase{"oklch_complement", "oklch(from red l c calc(h + 180))", "00A9DB"},
        CssCase{"oklch_constant", "oklch(from red 0.5 0.1 120)", "5C6B21"},
        CssCase{"color_srgb_from", "color(from red srgb r calc(g + 0.5) b)", "FF8000"},
        CssCase{"color_display_p3_from", "color(from lime display-p3 r g b)", "00FF00"},
        CssCase{"color_xyz_from", "color(from red xyz calc(x / 2) y z)", "9C7C00"},
        CssCase{"from_currentcolor", "rgb(from currentcolor g r b)", "64C832"},
        CssCase{"nested_origin", "oklch(from color-mix(in srgb, red, blue) l c calc(h - 60))", "2439B4"},
        CssCase{"math_functions", "rgb(from red min(r, 100) max(g, 50) clamp(10, b, 20))", "64320A"},
        CssCase{"keyword_with_percentage_channels", "rgb(from red 50% g b)", "800000"}),
    Name);

// Only the keywords of the function itself are known, so h, s and l mean nothing in rgb(). The
// word after "from" is read as the origin colour, which makes "from r g b" fail on r. Relative
// colours take no commas.
INSTANTIATE_TEST_SUITE_P(RelativeColourErrors, CssColourValue,
                         testing::Values(CssCase{"wrong_keyword", "rgb(from red h s l)", "unreadable"},
                                         CssCase{"commas", "rgb(from red, r, g, b)", "unreadable"},
                                         CssCase{"no_origin", "rgb(from r g b)", "unreadable"},
                                         CssCase{"two_origins", "rgb(from red from blue r g b)",
                                                 "unreadable"}),
                         Name);

// The light side of the table that CssColourInDarkScheme repeats below; a colour added here needs
// its dark partner there. Old names share the value of a current one: ButtonShadow equals
// ButtonFace, and Window equals Canvas. System colours also work as parts of other functions:
// LinkText mixed with Canvas gives (0 + 255) / 2, or 80, and (238 + 255) / 2, or F7.
INSTANTIATE_TEST_SUITE_P(
    SystemColoursAndLightDark, CssColourValue,
    testing::Values(
        CssCase{"canvas", "Canvas", "FFFFFF"}, CssCase{"canvastext", "CanvasText", "000000"},
        CssCase{"linktext", "LinkText", "0000EE"}, CssCase{"visitedtext", "VisitedText", "551A8B"},
        CssCase{"activetext", "ActiveText", "FF0000"}, CssCase{"buttonface", "ButtonFace", "EFEFEF"},
        CssCase{"buttontext", "buttontext", "000000"}, CssCase{"field", "Field", "FFFFFF"},
        CssCase{"highlight_is_translucent", "Highlight", "3367D1 translucent"},
        CssCase{"selecteditem", "SelectedItem", "1967D2"}, CssCase{"accentcolor", "AccentColor", "0075FF"},
        CssCase{"graytext", "GrayText", "808080"}, CssCase{"mark", "Mark", "FFFF00"},
        CssCase{"deprecated_buttonshadow", "ButtonShadow", "EFEFEF"},
        CssCase{"deprecated_window", "Window", "FFFFFF"}, CssCase{"webkit_link", "-webkit-link", "0000EE"},
        CssCase{"webkit_activelink", "-webkit-activelink", "FF0000"},
        CssCase{"light_dark", "light-dark(red, blue)", "FF0000"},
        CssCase{"light_dark_nested", "light-dark(light-dark(red, lime), blue)", "FF0000"},
        CssCase{"light_dark_system", "light-dark(Canvas, CanvasText)", "FFFFFF"},
        CssCase{"mix_with_system", "color-mix(in srgb, LinkText, Canvas)", "8080F7"}),
    Name);

// light-dark() takes exactly two colours. The focus ring name is refused although other names with
// the same prefix, such as -webkit-link, are accepted.
INSTANTIATE_TEST_SUITE_P(
    SystemColourErrors, CssColourValue,
    testing::Values(CssCase{"light_dark_one_colour", "light-dark(red)", "unreadable"},
                    CssCase{"light_dark_three_colours", "light-dark(red, blue, lime)", "unreadable"},
                    CssCase{"focus_ring_is_internal", "-webkit-focus-ring-color", "unreadable"}),
    Name);

// Not every colour follows the scheme: ActiveText, Highlight, AccentColor, GrayText and Mark match
// their light values. ActiveText and -webkit-activelink agree in the light table but part here,
// FF0000 against FF9E9E, so one can't be an alias of the other. The light_dark_system row is white
// in both tables for different reasons: Canvas in the light scheme, CanvasText in the dark one.
INSTANTIATE_TEST_SUITE_P(
    SystemColoursAndLightDark, CssColourInDarkScheme,
    testing::Values(
        CssCase{"canvas", "Canvas", "121212"}, CssCase{"canvastext", "CanvasText", "FFFFFF"},
        CssCase{"linktext", "LinkText", "9E9EFF"}, CssCase{"visitedtext", "VisitedText", "D0ADF0"},
        CssCase{"activetext", "ActiveText", "FF0000"}, CssCase{"buttonface", "ButtonFace", "6B6B6B"},
        CssCase{"buttontext", "buttontext", "FFFFFF"}, CssCase{"field", "Field", "3B3B3B"},
        CssCase{"highlight_is_translucent", "Highlight", "3367D1 translucent"},
        CssCase{"selecteditem", "SelectedItem", "99C8FF"}, CssCase{"accentcolor", "AccentColor", "0075FF"},
        CssCase{"graytext", "GrayText", "808080"}, CssCase{"mark", "Mark", "FFFF00"},
        CssCase{"deprecated_buttonshadow", "ButtonShadow", "6B6B6B"},
        CssCase{"deprecated_window", "Window", "121212"}, CssCase{"webkit_link", "-webkit-link", "9E9EFF"},
        CssCase{"webkit_activelink", "-webkit-activelink", "FF9E9E"},
        CssCase{"light_dark", "light-dark(red, blue)", "0000FF"},
        CssCase{"light_dark_nested", "light-dark(light-dark(red, lime), blue)", "0000FF"},
        CssCase{"light_dark_system", "light-dark(Canvas, CanvasText)", "FFFFFF"},
        CssCase{"mix_with_system", "color-mix(in srgb, LinkText, Canvas)", "585889"}),
    Name);

// Display clamps channels, so a plain colour can't show whether the parser kept an excess; mixing
// evenly with black or white brings it out. hsl(30 150% 50%) has a red of 1.25, and half of that
// is 0.625 * 255 = 159, or 9F. In the comma form saturation is cut to 100%, so red is 1 and its
// half is 80. color() likewise keeps 1.5, giving 0.75, or BF, whereas rgb(300 0 0) is cut to 255
// before mixing.
INSTANTIATE_TEST_SUITE_P(
    ChannelRanges, CssColourValue,
    testing::Values(
        CssCase{"hsl_saturation_beyond_hundred_kept", "color-mix(in srgb, hsl(30 150% 50%), black)",
                "9F4000"},
        CssCase{"hsl_lightness_beyond_hundred_kept", "color-mix(in srgb, hsl(30 50% 150%), black)", "9FBFDF"},
        CssCase{"hsl_comma_syntax_clamps_saturation", "color-mix(in srgb, hsl(30, 150%, 50%), black)",
                "804000"},
        CssCase{"hsl_lightness_below_zero_clamped", "color-mix(in srgb, hsl(30 50% -50%), white)", "808080"},
        CssCase{"hwb_whiteness_beyond_hundred_kept", "hwb(30 110% 20%)", "D8D8D8"},
        CssCase{"hwb_blackness_beyond_hundred_kept", "color-mix(in srgb, hwb(30 20% 150%), white)", "8F8F8F"},
        CssCase{"hwb_whiteness_below_zero_clamped", "color-mix(in srgb, hwb(30 -50% 20%), black)", "663300"},
        CssCase{"rgb_clamped_before_mixing", "color-mix(in srgb, rgb(300 0 0), black)", "800000"},
        CssCase{"lab_lightness_clamped_before_mixing", "color-mix(in srgb, lab(120 0 0), black)", "7F8080"},
        CssCase{"oklch_negative_chroma_clamped", "color-mix(in srgb, oklch(0.5 -0.1 30), white)", "B1B1B1"},
        CssCase{"color_beyond_range_kept", "color-mix(in srgb, color(srgb 1.5 0 0), black)", "BF0000"}),
    Name);

// Relative colours keep the hue that conversion gives a grey, however little it means, so a change
// in matrices or precision may shift those rows. Mixing instead treats the hue of a near-grey as
// missing and takes the other colour's. The oklch limit lies between chroma 0.015 and 0.025: below
// it the result uses hue 260 alone, above it 0 and 260 meet at 310. A colour already written in
// the mixing space isn't converted and keeps its hue even at 0.015, so 100 and 260 meet at 180.
INSTANTIATE_TEST_SUITE_P(
    HuesOfGreys, CssColourValue,
    testing::Values(
        CssCase{"relative_oklch_grey_keeps_its_hue", "oklch(from #777 l 0.1 h)", "AA5E5A"},
        CssCase{"relative_lch_grey_keeps_its_hue", "lch(from grey l 40 h)", "BD6386"},
        CssCase{"relative_lch_dark_grey_keeps_its_hue", "lch(from #333 l 40 h)", "640C38"},
        CssCase{"mix_white_has_no_hue_in_lch", "color-mix(in lch, white, blue)", "AF89FF"},
        CssCase{"mix_black_has_no_hue_in_oklch", "color-mix(in oklch, black, red)", "630000"},
        CssCase{"mix_grey_has_no_hue_in_hsl", "color-mix(in hsl, grey, hsl(240 50% 50%))", "6060A0"},
        CssCase{"mix_chroma_below_threshold_has_no_hue",
                "color-mix(in oklch, oklab(0.7 0.015 0), oklch(0.5 0.2 260))", "5980C0"},
        CssCase{"mix_chroma_above_threshold_keeps_its_hue",
                "color-mix(in oklch, oklab(0.7 0.025 0), oklch(0.5 0.2 260))", "956CB2"},
        CssCase{"mix_same_space_keeps_a_small_chroma_hue",
                "color-mix(in oklch, oklch(0.7 0.015 100), oklch(0.5 0.2 260))", "089583"},
        CssCase{"mix_transparent_in_oklch", "color-mix(in oklch, transparent, red)", "FF7F7F translucent"},
        CssCase{"relative_rec2020_translucent", "color(from rgb(0 128 255) rec2020 r g b / 0.5)",
                "7FBFFF translucent"}),
    Name);

// Only the last comma-separated layer may hold the colour, so "url(a.png), red" is red and the
// reverse order is unreadable. Brackets and commas inside strings and functions don't split
// anything, as the url containing "a)b.png" shows. The colours of a gradient belong to an image,
// so that row has no background colour and is transparent. Two colours, a broken hash or a
// CSS-wide keyword beside other parts make the whole shorthand unreadable, not just the part
// concerned.
INSTANTIATE_TEST_SUITE_P(
    Shorthand, CssBackground,
    testing::Values(CssCase{"colour_alone", "#fafafa", "FAFAFA"},
                    CssCase{"colour_among_other_parts", "#fafafa url(bg.png) no-repeat fixed", "FAFAFA"},
                    CssCase{"colour_last", "url(\"a)b.png\") center / cover red", "FF0000"},
                    CssCase{"colour_function", "top left rgb(0 0 255)", "0000FF"},
                    CssCase{"modern_colour_function", "oklch(0.5 0.2 260) url(x.png)", "0559D2"},
                    CssCase{"mix_before_a_position", "color-mix(in srgb, red, blue) top", "800080"},
                    CssCase{"colour_in_the_last_layer", "url(a.png), red", "FF0000"},
                    CssCase{"colour_in_a_layer_before_the_last", "red, url(a.png)", "unreadable"},
                    CssCase{"size_with_calc", "center / calc(50% + 10px) auto lime", "00FF00"},
                    CssCase{"currentcolor", "currentcolor no-repeat", "currentcolor"},
                    CssCase{"no_colour_is_transparent", "url(x.png) repeat-x", "transparent"},
                    CssCase{"only_a_position", "10px 20px", "transparent"},
                    CssCase{"none", "none", "transparent"},
                    CssCase{"gradient_is_an_image", "linear-gradient(red, blue)", "transparent"},
                    CssCase{"translucent_colour", "rgba(0,0,0,0.5) url(x.png)", "7F7F7F translucent"},
                    CssCase{"transparent", "transparent", "transparent"},
                    CssCase{"light_dark", "light-dark(#111, #eee)", "111111"},
                    CssCase{"two_colours", "red blue", "unreadable"},
                    CssCase{"inherit", "inherit", "inherit"},
                    CssCase{"keyword_among_other_parts", "rgb(1 2 3) inherit", "unreadable"},
                    CssCase{"invalid_hash", "#abcde url(x.png)", "unreadable"}),
    Name);
