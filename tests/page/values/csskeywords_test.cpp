// Checks the keyword table against the npm package color-name, a table this project did not
// write; the build installs it and passes its lines here (see CMakeLists.txt).
#include "values/csskeywords.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Reads rows of a name and three numbers separated by white space. It stops at the first row that
// does not fit, and a file that cannot be opened gives an empty map, so the size shows whether the
// read worked.
std::map<std::string, Rgb> ColorNameTable()
{
    std::map<std::string, Rgb> table;
    std::ifstream file(COLOR_NAME_TABLE);
    std::string name;
    // Held as int because >> into an 8-bit type would take a single character, not a number.
    int red = 0, green = 0, blue = 0;
    while (file >> name >> red >> green >> blue)
        table[name] = Rgb{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                          static_cast<std::uint8_t>(blue)};
    return table;
}

std::string Upper(std::string text)
{
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TEST(CssKeywords, EveryColorNameEntryIsFoundWithItsComponents)
{
    const std::map<std::string, Rgb> expected = ColorNameTable();
    // Has to end the test: with an empty table the loop below would run zero times and pass.
    ASSERT_EQ(expected.size(), 148u) << "could not read " << COLOR_NAME_TABLE;
    for (const auto &[name, colour] : expected) {
        EXPECT_EQ(FindCssKeyword(name), colour) << name;
        EXPECT_EQ(FindCssKeyword(Upper(name)), colour) << Upper(name);
    }
}

// Completes the test above, so that neither table has a name the other lacks. An unread file needs
// no check of its own here, since each keyword would then fail.
TEST(CssKeywords, HasNoNameThatColorNameLacks)
{
    const std::map<std::string, Rgb> expected = ColorNameTable();
    for (const CssKeyword &keyword : CssKeywords)
        EXPECT_TRUE(expected.count(std::string(keyword.name))) << keyword.name;
}

TEST(CssKeywords, TableIsSortedForTheBinarySearch)
{
    // Strictly less, so a duplicate name fails as well as a misplaced one.
    for (std::size_t index = 1; index < CssKeywords.size(); ++index)
        EXPECT_LT(CssKeywords[index - 1].name, CssKeywords[index].name);
}

struct Miss {
    const char *name;
    // A view carries its length, so "re\0d" arrives as four characters instead of ending at "re".
    std::string_view text;
};

// Names the row in test names and failure messages instead of dumping its bytes.
void PrintTo(const Miss &row, std::ostream *out)
{
    *out << row.name;
}

class CssKeywordMiss : public testing::TestWithParam<Miss> {};

TEST_P(CssKeywordMiss, IsNoNamedColour)
{
    EXPECT_EQ(FindCssKeyword(GetParam().text), std::nullopt);
}

// "grew" sorts between "greenyellow" and "grey", so the search ends between two entries.
INSTANTIATE_TEST_SUITE_P(
    Misses, CssKeywordMiss,
    testing::Values(Miss{"transparent", "transparent"}, Miss{"empty", ""}, Miss{"trailing_space", "red "},
                    Miss{"leading_space", " red"}, Miss{"prefix_of_a_name", "lightgoldenrodyello"},
                    Miss{"longer_than_any_name", "lightgoldenrodyellowx"}, Miss{"between_two_names", "grew"},
                    Miss{"currentcolor", "currentcolor"}, Miss{"system_colour", "Canvas"},
                    Miss{"non_ascii_capital", "R\xC3\x89"
                                              "D"},
                    Miss{"nul_inside", std::string_view("re\0d", 4)}),
    [](const auto &testCase) { return std::string(testCase.param.name); });
