/*
 * Checks relative luminance, contrast ratio, verdict and displayed ratio text against the formulas
 * and limits of WCAG. Colours are numbers with red in the lowest byte, and they pass through
 * luminance into a ratio between 1 and 21. That ratio then feeds both the verdict and the text,
 * which must not contradict each other close to a limit.
 */
#include "contrast.h"

#include <gtest/gtest.h>

namespace {
// Each channel must lie in 0 to 255, or it would spill into its neighbour. Rgb(0, 0, 255) gives
// 16711680.
constexpr std::int32_t Rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}
constexpr std::int32_t White = Rgb(255, 255, 255);
constexpr std::int32_t Black = 0;
} // namespace

TEST(Contrast, PublishedAnchors)
{
    struct Anchor {
        std::int32_t foreground, background;
        double ratio;
        ContrastVerdict normal;
    };
    // The two greys differ by one step per channel yet fall on either side of 4.5, the limit for
    // AA. Black on white is (1 + 0.05) / (0 + 0.05) = 21.
    const Anchor anchors[] = {
        {Black, White, 21.0, ContrastVerdict::AAA},
        {Rgb(0x77, 0x77, 0x77), White, 4.48, ContrastVerdict::Fails},
        {Rgb(0x76, 0x76, 0x76), White, 4.54, ContrastVerdict::AA},
        {Rgb(0, 0, 255), White, 8.59, ContrastVerdict::AAA},
        {White, White, 1.0, ContrastVerdict::Fails},
    };
    for (const Anchor &anchor : anchors) {
        const double ratio = ContrastRatio(anchor.foreground, anchor.background);
        // The expected ratios are given to two decimals, so half of the last digit is allowed.
        EXPECT_NEAR(ratio, anchor.ratio, 0.005) << anchor.foreground;
        // Swapping the two colours must give exactly the same double, because the lighter one is
        // always divided by the darker.
        EXPECT_EQ(ContrastRatio(anchor.background, anchor.foreground), ratio);
        EXPECT_EQ(VerdictForNormalText(ratio), anchor.normal) << anchor.foreground;
    }
}

TEST(Contrast, LuminanceUsesTheLowThresholdAndChannelWeights)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(White), 1.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Black), 0.0);
    // 10/255 = 0.0392 lies under the 0.04045 threshold: the linear part applies.
    EXPECT_DOUBLE_EQ(RelativeLuminance(Rgb(10, 10, 10)), 10 / 255.0 / 12.92);
    // One full channel with the others at zero isolates its weight. The three weights add up to 1,
    // the luminance of white.
    EXPECT_NEAR(RelativeLuminance(Rgb(255, 0, 0)), 0.2126, 1e-12);
    EXPECT_NEAR(RelativeLuminance(Rgb(0, 255, 0)), 0.7152, 1e-12);
    EXPECT_NEAR(RelativeLuminance(Rgb(0, 0, 255)), 0.0722, 1e-12);
}

TEST(Contrast, ThresholdsAreComparedWithoutRounding)
{
    EXPECT_EQ(VerdictForNormalText(7.0), ContrastVerdict::AAA);
    // Rounded to two decimals this would be 7.00 and wrongly reach AAA.
    EXPECT_EQ(VerdictForNormalText(6.999), ContrastVerdict::AA);
    EXPECT_EQ(VerdictForNormalText(4.5), ContrastVerdict::AA);
    EXPECT_EQ(VerdictForNormalText(4.4999), ContrastVerdict::Fails);
}

struct ShownRatio {
    const char *name;
    std::int32_t first, second;
    const char *text;
    ContrastVerdict normal;
};

void PrintTo(const ShownRatio &row, std::ostream *out)
{
    *out << row.name;
}

class RatioTextTest : public testing::TestWithParam<ShownRatio> {};

// Pairs found by search just either side of 4.5: rounding would show the first as 4.50.
TEST_P(RatioTextTest, IsCutToTwoDecimalsAndAgreesWithTheVerdict)
{
    const double ratio = ContrastRatio(GetParam().first, GetParam().second);
    EXPECT_EQ(RatioText(ratio), GetParam().text);
    EXPECT_EQ(VerdictForNormalText(ratio), GetParam().normal);
}

// Near-white FDFDFD on white has a ratio of about 1.017, which is cut to 1.01 where rounding would
// show 1.02. Trailing zeros are kept, so 21 appears as 21.00:1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, RatioTextTest,
    testing::Values(ShownRatio{"just_under_4_5_shows_4_49", Rgb(0x9A, 0x6C, 0x5A), White, "4.49:1",
                               ContrastVerdict::Fails},
                    ShownRatio{"just_over_4_5_shows_4_50", Rgb(0x7C, 0x72, 0x90), White, "4.50:1",
                               ContrastVerdict::AA},
                    ShownRatio{"a_single_cent_keeps_its_zero", Rgb(0xFD, 0xFD, 0xFD), White, "1.01:1",
                               ContrastVerdict::Fails},
                    ShownRatio{"the_greatest_ratio", Black, White, "21.00:1", ContrastVerdict::AAA},
                    ShownRatio{"no_contrast", White, White, "1.00:1", ContrastVerdict::Fails}),
    [](const auto &testCase) { return std::string(testCase.param.name); });
