#include "pagecheck.h"

#include "contrast.h"
#include "suggestionmemo.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const Rgb &colour, std::ostream *out)
{
    *out << "rgb(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}

namespace {

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

std::int32_t ValueOf(Rgb colour)
{
    return colour.red + 256 * colour.green + 65536 * colour.blue;
}

using Colours = std::array<std::optional<Rgb>, 5>; // BGCOLOR, TEXT, LINK, ALINK, VLINK

// Text between 4.5:1 and 4.6:1 on white, with links dark enough to stand out from it.
Colours DarkLinks(Rgb text)
{
    return {White, text, Rgb{0x00, 0x00, 0x80}, Rgb{0x5C, 0x00, 0x00}, Rgb{0x33, 0x00, 0x66}};
}

// Black on white, with links that each pass AA wherever the row does not change them.
Colours OnWhite(Rgb link, Rgb activeLink, Rgb visitedLink)
{
    return {White, Black, link, activeLink, visitedLink};
}

constexpr Rgb Link{0x00, 0x66, 0xCC};
constexpr Rgb ActiveLink{0xB3, 0x26, 0x1E};
constexpr Rgb VisitedLink{0x7A, 0x3D, 0xB8};

struct ThresholdCase {
    const char *name;
    Colours colours;
    std::size_t pair; // the pair the row is about, as the reports list it
    const char *shown;
    bool passesAA, passesAAA;
};

void PrintTo(const ThresholdCase &row, std::ostream *out)
{
    *out << row.name;
}

class PairThreshold : public testing::TestWithParam<ThresholdCase> {};

// The colours were found by search to lie just either side of a threshold: a ratio that
// would round up to it still fails, and the page's verdict follows the pair's.
TEST_P(PairThreshold, IsComparedExactly)
{
    SuggestionMemo memo;
    const ThresholdCase &row = GetParam();
    const PageCheck check = CheckColours("page.html", row.colours, memo);
    const PageCheck::Pair &pair = check.pairs[row.pair];
    EXPECT_EQ(RatioNumberText(pair.ratio), row.shown);
    EXPECT_EQ(pair.passes[IndexOf(ReadableLevel::AA)], row.passesAA);
    EXPECT_EQ(pair.passes[IndexOf(ReadableLevel::AAA)], row.passesAAA);
    EXPECT_EQ(check.Passes(ReadableLevel::AA), row.passesAA);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairThreshold,
    testing::Values(
        ThresholdCase{"text_of_4_4999_fails_AA", DarkLinks({0x9A, 0x6C, 0x5A}), 0, "4.49", false, false},
        ThresholdCase{"text_of_4_5000006_passes_AA", DarkLinks({0x7C, 0x72, 0x90}), 0, "4.50", true, false},
        ThresholdCase{"grey_777777_text_is_4_47_and_fails", DarkLinks({0x77, 0x77, 0x77}), 0, "4.47", false,
                      false},
        ThresholdCase{"visited_link_on_the_background_fails_AA",
                      OnWhite(Link, ActiveLink, {0x77, 0x77, 0x77}), 3, "4.47", false, false},
        ThresholdCase{"link_of_2_9999_against_text_fails_both_levels",
                      OnWhite({0x33, 0x64, 0x2C}, ActiveLink, VisitedLink), 4, "2.99", false, false},
        ThresholdCase{"link_of_3_0000006_against_text_passes_both_levels",
                      OnWhite({0x96, 0x0F, 0xB1}, ActiveLink, VisitedLink), 4, "3.00", true, true},
        ThresholdCase{"active_link_like_the_text_fails", OnWhite(Link, {0x11, 0x11, 0x11}, VisitedLink), 5,
                      "1.11", false, false}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// Which colours each pair measures, written out apart from the program's table.
TEST(PageCheck, PairsComeInTheirOrderAndMeasureTheirColours)
{
    const std::pair<Attribute, Attribute> expected[] = {
        {Attribute::TEXT, Attribute::BGCOLOR},  {Attribute::LINK, Attribute::BGCOLOR},
        {Attribute::ALINK, Attribute::BGCOLOR}, {Attribute::VLINK, Attribute::BGCOLOR},
        {Attribute::LINK, Attribute::TEXT},     {Attribute::ALINK, Attribute::TEXT},
        {Attribute::VLINK, Attribute::TEXT},
    };
    const char *names[] = {"TEXT/BGCOLOR", "LINK/BGCOLOR", "ALINK/BGCOLOR", "VLINK/BGCOLOR",
                           "LINK/TEXT",    "ALINK/TEXT",   "VLINK/TEXT"};
    // Five greys far enough apart that no two pairs share a ratio.
    const std::array<Rgb, 5> greys{
        {{250, 250, 250}, {10, 10, 10}, {90, 90, 90}, {130, 130, 130}, {170, 170, 170}}};
    SuggestionMemo memo;
    const PageCheck check =
        CheckColours("page.html", {greys[0], greys[1], greys[2], greys[3], greys[4]}, memo);
    ASSERT_EQ(std::size(expected), CheckPairs.size());
    for (std::size_t index = 0; index < CheckPairs.size(); ++index) {
        EXPECT_EQ(CheckPairs[index].name, names[index]);
        EXPECT_EQ(check.pairs[index].ratio, ContrastRatio(ValueOf(greys[IndexOf(expected[index].first)]),
                                                          ValueOf(greys[IndexOf(expected[index].second)])))
            << names[index];
    }
}

TEST(PageCheck, UnsetColoursAreChromiumsOwn)
{
    SuggestionMemo memo;
    const PageCheck check = CheckColours("blank.html", {}, memo);
    const std::array<Rgb, 5> chromium{
        {White, Black, {0x00, 0x00, 0xEE}, {0xFF, 0x00, 0x00}, {0x55, 0x1A, 0x8B}}};
    EXPECT_EQ(check.colours, chromium);
    EXPECT_EQ(check.setByPage, (std::array<bool, 5>{}));
    // Chromium's blue link is 2.23:1 against its black text: a page that sets nothing fails.
    EXPECT_EQ(RatioNumberText(check.pairs[4].ratio), "2.23");
    EXPECT_FALSE(check.Passes(ReadableLevel::AA));
}

TEST(PageCheck, ASetColourIsMarkedAndTheOthersFallBack)
{
    SuggestionMemo memo;
    const PageCheck check = CheckColours("page.html", {std::nullopt, Rgb{0x33, 0x33, 0x33}}, memo);
    EXPECT_EQ(check.colours[IndexOf(Attribute::BGCOLOR)], White);
    EXPECT_EQ(check.colours[IndexOf(Attribute::TEXT)], (Rgb{0x33, 0x33, 0x33}));
    EXPECT_EQ(check.setByPage, (std::array<bool, 5>{false, true, false, false, false}));
}

// A suggestion is the search for that one pair at that level: the colour itself where the
// pair passes, the nearest passing colour where it fails, none where nothing on the line
// passes. #777777 is 4.48:1 from white and 4.69:1 from black: no text on it reaches 7:1.
TEST(PageCheck, SuggestionsAreTheSearchForEachFailingLevel)
{
    SuggestionMemo memo;
    const Rgb grey{0x77, 0x77, 0x77};
    const Rgb pink{0xFF, 0x69, 0xB4};
    const PageCheck check = CheckColours("page.html", {grey, pink, Black, Black, Black}, memo);
    const PageCheck::Pair &text = check.pairs[0];
    ASSERT_FALSE(text.passes[IndexOf(ReadableLevel::AA)]);
    const ContrastNeed aa[] = {{grey, 4.5}};
    EXPECT_EQ(text.suggestions[IndexOf(ReadableLevel::AA)], NearestReadable(pink, aa));
    ASSERT_TRUE(text.suggestions[IndexOf(ReadableLevel::AA)].has_value());
    EXPECT_GE(ContrastRatio(ValueOf(*text.suggestions[IndexOf(ReadableLevel::AA)]), ValueOf(grey)), 4.5);
    EXPECT_EQ(text.suggestions[IndexOf(ReadableLevel::AAA)], std::nullopt);

    const PageCheck::Pair &linkOnText = check.pairs[4];
    ASSERT_TRUE(linkOnText.passes[IndexOf(ReadableLevel::AA)]);
    EXPECT_EQ(linkOnText.suggestions, (std::array<std::optional<Rgb>, 2>{Black, Black}));
}

// The memo keys on the need's minimum as well as on the colours.
TEST(SuggestionMemo, KeepsEachNeedApart)
{
    SuggestionMemo memo;
    const Rgb grey{0x99, 0x99, 0x99};
    for (int round = 0; round < 2; ++round)
        for (double minimum : {3.0, 4.5, 7.0}) {
            const ContrastNeed need{White, minimum};
            const ContrastNeed needs[] = {need};
            EXPECT_EQ(memo.Nearest(grey, need), NearestReadable(grey, needs))
                << minimum << " round " << round;
        }
}

} // namespace
