#include "lightnessline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

void PrintTo(const Rgb &colour, std::ostream *out)
{
    *out << "rgb(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}

namespace {

double Chroma(const Oklab &lab)
{
    return std::hypot(lab[1], lab[2]);
}

double HueDifference(const Oklab &first, const Oklab &second)
{
    const double difference = std::atan2(first[2], first[1]) - std::atan2(second[2], second[1]);
    return std::abs(std::remainder(difference, 2 * std::numbers::pi));
}

struct LineCase {
    const char *name;
    Rgb colour;
};

class LightnessLineTest : public testing::TestWithParam<LineCase> {};

const LineCase LineCases[] = {
    {"blue", {0, 0, 255}},   {"red", {255, 0, 0}},         {"yellow", {255, 255, 0}},
    {"teal", {0, 128, 128}}, {"dark_purple", {64, 0, 64}}, {"pale_peach", {255, 218, 185}},
};

} // namespace

TEST_P(LightnessLineTest, RunsFromBlackToWhiteThroughTheColour)
{
    const LightnessLine line(GetParam().colour);
    EXPECT_EQ(line.At(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(line.At(1), (Rgb{255, 255, 255}));
    const Rgb own = line.At(line.Lightness());
    EXPECT_LE(std::abs(own.red - GetParam().colour.red) + std::abs(own.green - GetParam().colour.green) +
                  std::abs(own.blue - GetParam().colour.blue),
              1)
        << testing::PrintToString(own);
}

// Along the line the hue stays and the chroma is the colour's own or, where sRGB cannot show
// that much, all it can: a little more would leave the gamut.
TEST_P(LightnessLineTest, KeepsTheHueAndAllTheChromaTheGamutAllows)
{
    const Oklab own = OklabOf(GetParam().colour);
    const LightnessLine line(GetParam().colour);
    // Away from the ends, where eight bits round the darkest and lightest to black and white.
    for (int step = 10; step < 45; ++step) {
        const double lightness = step / 50.0;
        const Oklab lab = OklabOf(line.At(lightness));
        SCOPED_TRACE(testing::Message()
                     << "lightness " << lightness << ": " << testing::PrintToString(line.At(lightness)));
        // Eight-bit rounding moves a colour by up to about 0.004 in Oklab.
        EXPECT_NEAR(lab[0], lightness, 0.01);
        EXPECT_LE(Chroma(lab), Chroma(own) + 0.01);
        if (Chroma(lab) > 0.03) {
            EXPECT_LT(HueDifference(lab, own), 0.12);
        }
        if (Chroma(lab) < Chroma(own) - 0.01) {
            const double scale = (Chroma(lab) + 0.01) / Chroma(own);
            const LinearRgb more = LinearRgbOf({lightness, own[1] * scale, own[2] * scale});
            EXPECT_TRUE(more[0] < 0 || more[0] > 1 || more[1] < 0 || more[1] > 1 || more[2] < 0 ||
                        more[2] > 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, LightnessLineTest, testing::ValuesIn(LineCases),
                         [](const auto &testCase) { return std::string(testCase.param.name); });
