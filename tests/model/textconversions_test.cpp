/*
 * Checks the text helpers behind the component boxes: deciding whether a text is a decimal above
 * 255, recognising plain digits, reading their value, writing hexadecimal, and shortening very
 * long input. The helpers are tested one at a time first. The shortening tests then use the others
 * as a yardstick, since a shortened text must lead to the same outcome on entering as the full
 * one.
 */
#include "textconversions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

struct DecimalCase {
    const char *name;
    std::string text;
    // False covers both a number of at most 255 and a text that is not a decimal at all.
    bool above;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const DecimalCase &row, std::ostream *out)
{
    *out << row.name;
}

class Above255 : public testing::TestWithParam<DecimalCase> {};

TEST_P(Above255, ReadsTheTextAsADecimalNumber)
{
    const DecimalCase &decimal = GetParam();
    EXPECT_EQ(IsDecimalAbove255(decimal.text), decimal.above) << '"' << decimal.text << '"';
}

// The value is compared without fitting it into an integer type, so 23 nines are above and many
// zeros before 255 are not. Decimals count only if one is nonzero: 255.5 is above, 255.000 is not.
// A leading space or an exponent makes the text no number, so " 300" and 1e3 give false.
INSTANTIATE_TEST_SUITE_P(
    DecimalReading, Above255,
    testing::Values(
        DecimalCase{"exactly_255", "255", false}, DecimalCase{"leading_zero_before_255", "0255", false},
        DecimalCase{"exactly_256", "256", true}, DecimalCase{"leading_zero_before_300", "0300", true},
        DecimalCase{"five_digits", "99999", true},
        DecimalCase{"beyond_64_bits", "99999999999999999999999", true},
        DecimalCase{"many_zeros_before_255", "00000000000000000000000255", false},
        DecimalCase{"fraction_above", "300.5", true}, DecimalCase{"fraction_just_above", "255.5", true},
        DecimalCase{"zero_decimals_after_255", "255.000", false}, DecimalCase{"fraction_only", ".5", false},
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
        // The temporary string lives until the end of the full expression, so the view into it
        // stays valid during the call.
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
    // Large values stop at 32767 and do not wrap around. Callers that need to tell such texts
    // apart must check the range first.
    EXPECT_EQ(ComponentValue("99999999"), 32767);
}

TEST(DigitText, OnlyAsciiDigits)
{
    EXPECT_TRUE(IsDigitText("0"));
    EXPECT_TRUE(IsDigitText("007"));
    // The last text is a digit in Unicode but two non-ASCII bytes in UTF-8, so it is refused. The
    // empty text is refused too.
    for (const char *text : {"", " 1", "1 ", "+1", "-1", "1.5", "0x1F", "1e3", "\xd9\xa3"})
        EXPECT_FALSE(IsDigitText(text)) << '"' << text << '"';
}

// A long text is kept short with the same effect on entering: the same verdict above 255,
// the same value, or a refusal all the same.
TEST(ShortComponentText, KeepsWhatEnteringMakesOfALongText)
{
    const std::string many(5'000'000, '7');
    const std::string zeros(5'000'000, '0');
    struct Case {
        const char *name;
        std::string text;
        std::string expected;
    };
    // Plain digits above 255 shrink to 99999, while a signed or fractional number above 255
    // becomes 256. Leading zeros go, leaving at least one digit. Other long texts keep 32 bytes
    // plus an ellipsis: 12. takes three of them, so 29 sevens follow.
    const Case cases[] = {
        {"short text kept as it is", "300", "300"},
        {"long digits above 255", many, "99999"},
        {"long leading zeros before 12", zeros + "12", "12"},
        {"long leading zeros before 300", zeros + "300", "300"},
        {"long zeros", zeros, "0"},
        {"long fraction above 255", "300." + many, "256"},
        {"long signed number above 255", "+" + many, "256"},
        {"long text refused", many + "x", std::string(32, '7') + "\u2026"},
        {"long fraction below 255", "12." + many, "12." + std::string(29, '7') + "\u2026"},
    };
    for (const Case &c : cases) {
        const std::string shortened = ShortComponentText(c.text);
        EXPECT_EQ(shortened, c.expected) << c.name;
        EXPECT_LE(shortened.size(), LongestComponentText) << c.name;
        // Entering writes 255 over a number above 255; otherwise it takes digits by their
        // value and refuses anything else.
        EXPECT_EQ(IsDecimalAbove255(shortened), IsDecimalAbove255(c.text)) << c.name;
        // Above 255 the kind of text may change, as when 300.777... becomes 256 and turns into
        // plain digits. That is harmless, because entering writes 255 in either case, so the kind
        // is compared only below the limit.
        if (!IsDecimalAbove255(c.text)) {
            EXPECT_EQ(IsDigitText(shortened), IsDigitText(c.text)) << c.name;
            if (IsDigitText(c.text)) {
                EXPECT_EQ(ComponentValue(shortened), ComponentValue(c.text)) << c.name;
            }
        }
    }
}

TEST(ShortComponentText, CutsBetweenCharacters)
{
    // The two-byte character fills bytes 32 and 33 and so straddles the cut. It is dropped whole,
    // leaving 31 letters, because half of it would be invalid UTF-8.
    std::string text = std::string(31, 'a') + "\xc3\xa9" + std::string(5000, 'b');
    EXPECT_EQ(ShortComponentText(text), std::string(31, 'a') + "\u2026");
}
