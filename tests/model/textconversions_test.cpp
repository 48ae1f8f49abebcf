#include "textconversions.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

struct DecimalCase {
    const char *name;
    std::string text;
    bool above;
};

class Above255 : public testing::TestWithParam<DecimalCase> {};

TEST_P(Above255, ReadsTheTextAsADecimalNumber)
{
    const DecimalCase &decimal = GetParam();
    EXPECT_EQ(IsDecimalAbove255(decimal.text), decimal.above) << '"' << decimal.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    DecimalReading, Above255,
    testing::Values(
        DecimalCase{"exactly_255", "255", false}, DecimalCase{"255_with_a_leading_zero", "0255", false},
        DecimalCase{"256", "256", true}, DecimalCase{"300_with_a_leading_zero", "0300", true},
        DecimalCase{"five_digits", "99999", true},
        DecimalCase{"beyond_64_bits", "99999999999999999999999", true},
        DecimalCase{"255_after_many_zeros", "00000000000000000000000255", false},
        DecimalCase{"fraction_above", "300.5", true}, DecimalCase{"fraction_just_above", "255.5", true},
        DecimalCase{"255_with_zero_decimals", "255.000", false}, DecimalCase{"fraction_only", ".5", false},
        DecimalCase{"plus_sign", "+300", true}, DecimalCase{"minus_sign", "-300", false},
        DecimalCase{"empty", "", false}, DecimalCase{"letters", "abc", false},
        DecimalCase{"exponent", "1e3", false}, DecimalCase{"hexadecimal", "0x1F", false},
        DecimalCase{"leading_space", " 300", false}, DecimalCase{"point_alone", ".", false}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(HexadecimalWriting, UpperCaseWithoutLeadingZeros)
{
    const std::pair<unsigned, const char *> cases[] = {{0, "0"},   {9, "9"},   {10, "A"},   {15, "F"},
                                                       {16, "10"}, {64, "40"}, {200, "C8"}, {255, "FF"}};
    for (const auto &[value, hex] : cases) {
        EXPECT_EQ(HexadecimalWriting(value), hex);
        EXPECT_EQ(HexadecimalWriting(std::string_view(std::to_string(value))), hex);
    }
    EXPECT_EQ(HexadecimalWriting(std::string_view("00")), "0");
    EXPECT_EQ(HexadecimalWriting(std::string_view("007")), "7");
}

TEST(ComponentValue, ReadsDigitsWithLeadingZeros)
{
    EXPECT_EQ(ComponentValue("007"), 7);
    EXPECT_EQ(ComponentValue("0255"), 255);
    EXPECT_EQ(ComponentValue("00"), 0);
    EXPECT_EQ(ComponentValue("99999999"), 32767);
}

TEST(DigitText, OnlyAsciiDigits)
{
    EXPECT_TRUE(IsDigitText("0"));
    EXPECT_TRUE(IsDigitText("007"));
    for (const char *text : {"", " 1", "1 ", "+1", "-1", "1.5", "0x1F", "1e3", "\xd9\xa3"})
        EXPECT_FALSE(IsDigitText(text)) << '"' << text << '"';
}
