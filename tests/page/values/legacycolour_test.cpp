/*
 * Runs ParseLegacyColour over a table of attribute values and compares the RgbText of the result
 * with six hex digits or "none". One parameterised test serves all the rows, which are split into
 * groups for basic examples, white space, lengths and unusual characters. The rows fix the order
 * of the parser's steps as well as its results: trimming, cutting, dropping the '#', replacing
 * characters that are no hex digits, padding and splitting into three each change what the next
 * step sees.
 */
#include "rgbtext.h"
#include "values/legacycolour.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LegacyCase {
    const char *name;
    // A std::string rather than a pointer, because one row has a NUL inside and others are built
    // from repeated characters.
    std::string value;
    const char *expected; // "RRGGBB" or "none"
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const LegacyCase &row, std::ostream *out)
{
    *out << row.name;
}

class LegacyColour : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyColour, GivesWhatABrowserShows)
{
    // RgbText turns a missing colour into "none", so rows with and without a colour go through the
    // same comparison.
    EXPECT_EQ(RgbText(ParseLegacyColour(GetParam().value)), GetParam().expected);
}

std::string Repeated(char c, std::size_t count)
{
    return std::string(count, c);
}

// Shared by the groups below. GoogleTest accepts letters, digits and underscores in these names
// and needs them unique within a group.
const auto Name = [](const auto &testCase) { return std::string(testCase.param.name); };

} // namespace

// "chucknorris" becomes c00c0000000, is padded to twelve digits and split into c00c, 0000 and
// 0000, whose first two digits give C00000. "chucknorr" has nine characters and needs no padding:
// c00, c00 and 000 give C0C000. An empty value gives no colour.
INSTANTIATE_TEST_SUITE_P(
    StandardExamples, LegacyColour,
    testing::Values(LegacyCase{"three_digits", "#fff", "FFFFFF"},
                    LegacyCase{"three_digits_mixed_case", "#FfF", "FFFFFF"},
                    LegacyCase{"three_digits_each_doubled", "#f0a", "FF00AA"},
                    LegacyCase{"six_digits", "#a1b2c3", "A1B2C3"}, LegacyCase{"keyword", "red", "FF0000"},
                    LegacyCase{"keyword_any_case", "ReBeCcApUrPlE", "663399"},
                    LegacyCase{"keyword_grey_spelling", "darkslategrey", "2F4F4F"},
                    LegacyCase{"chucknorris", "chucknorris", "C00000"},
                    LegacyCase{"chucknorr_keeps_the_second_c", "chucknorr", "C0C000"},
                    LegacyCase{"transparent", "transparent", "none"},
                    LegacyCase{"transparent_any_case_with_spaces", " TransParent\t", "none"},
                    LegacyCase{"empty", "", "none"}),
    Name);

// Emptiness is judged before trimming: "" has no colour, but three spaces trim to nothing, are
// padded with zeros and give black. In the CRLF row ff000ff is padded to ff0, 00f and f00, hence
// FF00F0; counted as two characters, the break would give FF00FF.
INSTANTIATE_TEST_SUITE_P(
    Whitespace, LegacyColour,
    testing::Values(LegacyCase{"leading_and_trailing_spaces", "  #00ff00  ", "00FF00"},
                    LegacyCase{"tabs_and_line_breaks", "\t\n#fff\r\n\f", "FFFFFF"},
                    LegacyCase{"only_spaces_are_black", "   ", "000000"},
                    // Not ASCII whitespace: a character like any other, so "#" is no longer first.
                    LegacyCase{"vertical_tab_is_no_whitespace", "\v#fff", "00FFF0"},
                    LegacyCase{"space_inside_becomes_zero", "#ff ff00", "FFFF00"},
                    // As the input stream normalises it: one character, not two.
                    LegacyCase{"crlf_is_one_line_break", "ff\r\n00ff", "FF00F0"},
                    LegacyCase{"lone_cr_is_a_character", "ff\r00ff", "FF00F0"}),
    Name);

// Leading zeros go while all three components have one and are longer than two digits.
// "#00120a340056" splits into 0012, 0a34 and 0056; one round leaves 012, a34 and 056, and the a
// stops the next, so the first two digits give 01A305. In the row that counts the '#', dropping it
// before the cut would let one f through and give 0000F0.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LegacyColour,
    testing::Values(
        LegacyCase{"hash_alone", "#", "000000"}, LegacyCase{"one_digit", "#f", "0F0000"},
        LegacyCase{"two_digits", "#ff", "0F0F00"},
        // Without '#', three digits are one digit a component, not doubled.
        LegacyCase{"three_digits_without_hash", "abc", "0A0B0C"},
        LegacyCase{"four_digits", "#ffff", "FFFF00"}, LegacyCase{"five_digits", "#12345", "123450"},
        LegacyCase{"six_digits_without_hash", "a1b2c3", "A1B2C3"},
        LegacyCase{"seven_digits", "#1234567", "124570"}, LegacyCase{"eight_digits", "#12345678", "124578"},
        LegacyCase{"twelve_digits_keep_the_first_two", "#123456789abc", "12569A"},
        LegacyCase{"leading_zeros_dropped_while_all_have_one", "#001200340056", "123456"},
        LegacyCase{"leading_zero_kept_when_not_all_have_one", "#00120a340056", "01A305"},
        LegacyCase{"components_of_nine_keep_their_last_eight", "#000000001111111122222222", "001122"},
        LegacyCase{"thirty_digits_keep_the_last_eight", "0123456789abcdef0123456789abcd", "23CD67"},
        // Cut at 128 first: nothing of the "ffffff" is left.
        LegacyCase{"cut_after_128_characters", Repeated('0', 128) + "ffffff", "000000"},
        // The cut counts the '#', which goes after it.
        LegacyCase{"cut_counts_the_hash", "#" + Repeated('0', 127) + "ff", "000000"},
        LegacyCase{"long_within_128", Repeated('0', 120) + "ffffff", "0000FF"}),
    Name);

// "#ffg" is not three hex digits, so nothing is doubled: it becomes ff0, one digit a component,
// and gives 0F0F00. Byte escapes are closed off from digits that follow, as in "\xC3\xA9" "12",
// because a hex escape takes in every hex digit after it.
INSTANTIATE_TEST_SUITE_P(
    Characters, LegacyColour,
    testing::Values(LegacyCase{"non_hex_letters_become_zero", "#fg0000", "F00000"},
                    LegacyCase{"all_non_hex", "#zzzzzz", "000000"},
                    LegacyCase{"hash_not_first_becomes_zero", "1#2", "010002"},
                    LegacyCase{"entity_left_alone", "&#35;ff0000", "03FF00"},
                    // One code point each, whatever its length in bytes.
                    LegacyCase{"two_byte_character_is_one_zero",
                               "#\xC3\xA9"
                               "12",
                               "000102"},
                    LegacyCase{"three_byte_characters",
                               "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                               "123",
                               "000123"},
                    // Beyond the BMP: two zeros.
                    LegacyCase{"emoji_is_two_zeros",
                               "\xF0\x9F\x98\x80"
                               "abc",
                               "00ABC0"},
                    LegacyCase{"nul_is_one_character", std::string("f\0f", 3), "0F000F"},
                    // A cut-off sequence is one replacement character, as the decoder makes it.
                    LegacyCase{"cut_off_sequence_is_one_character",
                               "\xE2\x82"
                               "12345",
                               "012345"},
                    LegacyCase{"stray_bytes_one_each",
                               "\xFF\xFE"
                               "1234",
                               "001234"},
                    LegacyCase{"non_ascii_near_keyword",
                               "r\xC3\xA9"
                               "d",
                               "00000D"},
                    LegacyCase{"four_characters_not_all_hex", "#ffg", "0F0F00"}),
    Name);
