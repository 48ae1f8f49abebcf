#include "textconversions.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

class Above255 : public testing::TestWithParam<std::tuple<std::string, bool>> {};

TEST_P(Above255, ReadsTheTextAsADecimalNumber)
{
    const auto &[text, above] = GetParam();
    EXPECT_EQ(IsDecimalAbove255(text), above) << '"' << text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    DecimalReading, Above255,
    testing::Values(std::tuple{"255", false}, std::tuple{"0255", false}, std::tuple{"256", true},
                    std::tuple{"0300", true}, std::tuple{"99999", true},
                    std::tuple{"99999999999999999999999", true},
                    std::tuple{"00000000000000000000000255", false}, std::tuple{"300.5", true},
                    std::tuple{"255.5", true}, std::tuple{"255.000", false}, std::tuple{".5", false},
                    std::tuple{"+300", true}, std::tuple{"-300", false}, std::tuple{"", false},
                    std::tuple{"abc", false}, std::tuple{"1e3", false}, std::tuple{"0x1F", false},
                    std::tuple{" 300", false}, std::tuple{".", false}));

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
