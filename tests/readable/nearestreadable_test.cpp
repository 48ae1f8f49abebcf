/*
 * Checks NearestReadable, which takes a colour and a list of contrast needs and gives the nearest
 * colour on that colour's LightnessLine that meets them all, or nothing when there is none. The
 * main method is brute force: walk the line in small steps, keep the candidates that pass
 * ReachesAll, and demand that none has a smaller DistanceTo than the suggestion. Fixed cases and
 * random pairs both go through that scan. The other tests pin the exact threshold, the needs
 * NeedsOfRow derives for each attribute, and the way out through BackgroundNeedsFor when a link
 * has no solution.
 */
#include "nearestreadable.h"

#include "contrast.h"
#include "lightnessline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

// Defined in lightnessline_test.cpp, so both files must be linked into one test program. It has to
// stay outside the unnamed namespace: GoogleTest finds it through the namespace of Rgb, and the
// definition lies in another file.
void PrintTo(const Rgb &colour, std::ostream *out);

namespace {

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

// Packs a colour into the integer ContrastRatio takes, with red in the lowest byte: {1, 2, 3}
// gives 1 + 512 + 196608 = 197121. The largest value, 16777215 for white, fits the signed type.
std::int32_t ValueOf(Rgb colour)
{
    return colour.red + 256 * colour.green + 65536 * colour.blue;
}

// The needs must all hold at once, and the colour must miss at least one of them, since the test
// also expects the original to fail. The name becomes part of the test's name, so it must be
// unique and use only letters, digits and underscores.
struct SearchCase {
    const char *name;
    Rgb colour;
    std::vector<ContrastNeed> needs;
};

class NearestReadableTest : public testing::TestWithParam<SearchCase> {};

const SearchCase SearchCases[] = {
    {"grey_on_white_AA", {0x77, 0x77, 0x77}, {{White, 4.5}}},
    {"yellow_text_on_white_AA", {255, 255, 0}, {{White, 4.5}}},
    {"red_on_black_AAA", {255, 0, 0}, {{Black, 7.0}}},
    {"dark_grey_on_black_AA", {0x22, 0x22, 0x22}, {{Black, 4.5}}},
    {"blue_link_on_white_with_black_text", {0, 0, 255}, {{White, 4.5}, {Black, 3.0}}},
    {"teal_link_on_navy_with_grey_text", {0, 128, 128}, {{{0, 0, 128}, 4.5}, {{128, 128, 128}, 3.0}}},
    {"pink_on_pale_peach_AAA", {255, 105, 180}, {{{255, 218, 185}, 7.0}}},
    {"purple_visited_on_white_with_black_text", {0x55, 0x1A, 0x8B}, {{White, 4.5}, {Black, 3.0}}},
};

} // namespace

// The search against every colour of the line, taken at a hundred thousand lightnesses:
// none that reaches the needs lies nearer than the suggestion, and the suggestion keeps the
// colour's hue.
TEST_P(NearestReadableTest, NoColourOfTheLineThatReadsLiesNearer)
{
    const SearchCase &search = GetParam();
    const std::optional<Rgb> suggested = NearestReadable(search.colour, search.needs);
    // Stops here on an empty result, because the lines below dereference it.
    ASSERT_TRUE(suggested.has_value());
    EXPECT_TRUE(ReachesAll(*suggested, search.needs));
    EXPECT_FALSE(ReachesAll(search.colour, search.needs)) << "the case should need a change";
    const LightnessLine line(search.colour);
    const double distance = line.DistanceTo(*suggested);
    constexpr int Steps = 100000;
    // Both ends are included, so black and white are candidates too.
    for (int step = 0; step <= Steps; ++step) {
        const Rgb candidate = line.At(static_cast<double>(step) / Steps);
        if (ReachesAll(candidate, search.needs)) {
            // Equality is allowed because the scan also meets the suggestion itself. The assertion
            // ends the test at the first nearer colour instead of reporting thousands of them.
            ASSERT_GE(line.DistanceTo(candidate), distance)
                << testing::PrintToString(candidate) << " reads and is nearer than "
                << testing::PrintToString(*suggested);
        }
    }
    // Close to grey, eight-bit rounding swings the hue angle freely, so colours with little
    // chroma, such as the grey cases, skip this check. The remainder folds a full turn away: a
    // difference of 6.2 counts as about -0.08.
    const Oklab own = line.Own(), lab = OklabOf(*suggested);
    if (std::hypot(own[1], own[2]) > 0.03 && std::hypot(lab[1], lab[2]) > 0.03) {
        const double hueTurn = std::atan2(lab[2], lab[1]) - std::atan2(own[2], own[1]);
        EXPECT_LT(std::abs(std::remainder(hueTurn, 2 * std::numbers::pi)), 0.12);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, NearestReadableTest, testing::ValuesIn(SearchCases),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(NearestReadable, TheThresholdIsExact)
{
    // #777777 on white is 4.48:1 and #767676 4.54:1: one step darker is the answer.
    const ContrastNeed onWhite[] = {{White, 4.5}};
    EXPECT_EQ(NearestReadable({0x77, 0x77, 0x77}, onWhite), (Rgb{0x76, 0x76, 0x76}));
    // A colour that reaches its needs stays as it is.
    EXPECT_EQ(NearestReadable({0x76, 0x76, 0x76}, onWhite), (Rgb{0x76, 0x76, 0x76}));
    // Computed rather than typed in: the ratio is about 4.478, so a literal 4.48 would already lie
    // above it. A need equal to the ratio must count as met, and one 1e-9 higher must not.
    const double justUnder = ContrastRatio(ValueOf({0x77, 0x77, 0x77}), ValueOf(White));
    const ContrastNeed atItsOwnRatio[] = {{White, justUnder}};
    const ContrastNeed aHairAbove[] = {{White, justUnder + 1e-9}};
    EXPECT_EQ(NearestReadable({0x77, 0x77, 0x77}, atItsOwnRatio), (Rgb{0x77, 0x77, 0x77}));
    EXPECT_EQ(NearestReadable({0x77, 0x77, 0x77}, aHairAbove), (Rgb{0x76, 0x76, 0x76}));
}

TEST(NearestReadable, TheRowsNeeds)
{
    // The order matters: index 0 is the background, index 1 the text and index 2 the link.
    const std::array<Rgb, 5> colours{White, Black, Rgb{0, 0, 255}, Rgb{255, 0, 0}, Rgb{64, 0, 64}};
    EXPECT_TRUE(NeedsOfRow(Attribute::BGCOLOR, colours, ReadableLevel::AA).empty());
    const auto text = NeedsOfRow(Attribute::TEXT, colours, ReadableLevel::AAA);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].against, White);
    EXPECT_EQ(text[0].minimum, 7.0);
    // A link is held against the background at the level's ratio and against the text at 3:1, in
    // that order.
    for (Attribute link : {Attribute::LINK, Attribute::ALINK, Attribute::VLINK}) {
        const auto needs = NeedsOfRow(link, colours, ReadableLevel::AA);
        ASSERT_EQ(needs.size(), 2u);
        EXPECT_EQ(needs[0].against, White);
        EXPECT_EQ(needs[0].minimum, 4.5);
        EXPECT_EQ(needs[1].against, Black);
        EXPECT_EQ(needs[1].minimum, 3.0);
    }
}

// On white with black text a link needs a luminance of at most 0.1 for 7:1 and at least 0.1
// for 3:1: no colour has exactly 0.1. Grey text on a dark grey leaves a link no room
// either; there a darker background makes room for the link and keeps the text readable.
TEST(NearestReadable, ARowThatCannotReadAndTheBackgroundInstead)
{
    const std::array<Rgb, 5> onWhite{White, Black, Rgb{0, 0, 255}, Rgb{255, 0, 0}, Rgb{64, 0, 64}};
    EXPECT_EQ(NearestReadable(onWhite[2], NeedsOfRow(Attribute::LINK, onWhite, ReadableLevel::AAA)),
              std::nullopt);

    const std::array<Rgb, 5> dark{Rgb{0x33, 0x33, 0x33}, Rgb{0xCC, 0xCC, 0xCC}, Rgb{0x88, 0x88, 0x88},
                                  Rgb{255, 0, 0}, Rgb{64, 0, 64}};
    // The background's luminance is about 0.033, so 4.5:1 asks the link for at least 0.324. The
    // text's is about 0.604, so 3:1 asks for at most 0.168, or for more than white has.
    EXPECT_EQ(NearestReadable(dark[2], NeedsOfRow(Attribute::LINK, dark, ReadableLevel::AA)), std::nullopt);
    const auto backgroundNeeds = BackgroundNeedsFor(Attribute::LINK, dark, ReadableLevel::AA);
    const std::optional<Rgb> background = NearestReadable(dark[0], backgroundNeeds);
    ASSERT_TRUE(background.has_value());
    // Only darker can work: 4.5:1 against the link's luminance of about 0.246 needs a background
    // of at most 0.016.
    EXPECT_LT(background->red, 0x33);
    EXPECT_GE(ContrastRatio(ValueOf(dark[2]), ValueOf(*background)), 4.5);
    EXPECT_GE(ContrastRatio(ValueOf(dark[1]), ValueOf(*background)), 4.5);
}

// Pairs drawn at random, against a coarser scan: the pruning of the search must never skip
// a nearer colour, whatever the hue and the needs.
TEST(NearestReadable, RandomPairsAgainstAScan)
{
    // The fixed seed makes a failure repeatable with the same standard library; the distribution's
    // output may differ between libraries.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> channel(0, 255);
    const auto anyColour = [&] {
        return Rgb{static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                   static_cast<std::uint8_t>(channel(random))};
    };
    int searched = 0;
    for (int pair = 0; pair < 40; ++pair) {
        const Rgb colour = anyColour();
        // Two unrelated colours stand in for background and text, with the first need alternating
        // between 4.5 and 7.
        const std::vector<ContrastNeed> needs{{anyColour(), pair % 2 ? 7.0 : 4.5}, {anyColour(), 3.0}};
        const std::optional<Rgb> suggested = NearestReadable(colour, needs);
        const LightnessLine line(colour);
        constexpr int Steps = 20000;
        for (int step = 0; step <= Steps; ++step) {
            const Rgb candidate = line.At(static_cast<double>(step) / Steps);
            if (!ReachesAll(candidate, needs))
                continue;
            // Also tests the empty answer: it is accepted only if the scan finds no colour that
            // reads.
            ASSERT_TRUE(suggested.has_value()) << testing::PrintToString(candidate) << " reads";
            ASSERT_GE(line.DistanceTo(candidate), line.DistanceTo(*suggested))
                << "for " << testing::PrintToString(colour) << ", " << testing::PrintToString(candidate)
                << " reads and is nearer than " << testing::PrintToString(*suggested);
        }
        if (suggested) {
            EXPECT_TRUE(ReachesAll(*suggested, needs));
            ++searched;
        }
    }
    // Guards against a run in which nearly all pairs have no answer and little is compared.
    EXPECT_GT(searched, 10);
}
