/*
 * Measures the contrast between two colours and words the result. A colour value is split into its
 * three channels, each is made linear through a table, and their weighted sum is the luminance;
 * ContrastRatio compares two of these. Verdicts use the exact ratio, while the texts show it cut
 * to two decimals.
 */
#include "contrast.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// A table: the site check and the search for a readable colour measure contrast millions
// of times, and pow() was most of their time.
const std::array<double, 256> &LinearChannels()
{
    // Filled once, on the first call; later calls return the same table.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> linear{};
        for (std::size_t channel = 0; channel < linear.size(); ++channel) {
            const double value = static_cast<double>(channel) / 255.0;
            linear[channel] = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        }
        return linear;
    }();
    return table;
}

// The index is unchecked, so channel must be 0 to 255; RelativeLuminance masks each byte to ensure
// it.
double Linear(std::int32_t channel)
{
    return LinearChannels()[static_cast<std::size_t>(channel)];
}

ContrastVerdict Verdict(double ratio, double aa, double aaa)
{
    if (ratio >= aaa)
        return ContrastVerdict::AAA;
    return ratio >= aa ? ContrastVerdict::AA : ContrastVerdict::Fails;
}

} // namespace

double RelativeLuminance(std::int32_t colourValue)
{
    return 0.2126 * Linear(colourValue & 0xFF) + 0.7152 * Linear((colourValue >> 8) & 0xFF) +
           0.0722 * Linear((colourValue >> 16) & 0xFF);
}

double ContrastRatio(std::int32_t first, std::int32_t second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // max and min make the argument order irrelevant, and 0.05 keeps the divisor above zero for
    // black: 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ContrastVerdict VerdictForNormalText(double ratio)
{
    return Verdict(ratio, 4.5, 7.0);
}

std::string RatioText(double ratio)
{
    return RatioNumberText(ratio) + ":1";
}

std::string RatioNumberText(double ratio)
{
    // to_chars, unlike printf, ignores the locale a window program sets.
    char text[32];
    // 4.499 is cut to 449 hundredths and written "4.49". to_chars adds no terminating zero, so
    // written.ptr marks the end.
    const auto written =
        std::to_chars(text, text + sizeof text, std::floor(ratio * 100) / 100, std::chars_format::fixed, 2);
    return std::string(text, written.ptr);
}

std::string ContrastVerdictText(double ratio)
{
    switch (VerdictForNormalText(ratio)) {
    case ContrastVerdict::AAA:
        return RatioText(ratio) + ", passes AA and AAA";
    case ContrastVerdict::AA:
        return RatioText(ratio) + ", passes AA, fails AAA";
    case ContrastVerdict::Fails:
        break;
    }
    return RatioText(ratio) + ", fails AA and AAA";
}

std::string LinkToTextVerdictText(double ratio)
{
    return RatioText(ratio) + (ratio >= LinkToTextMinimum ? ", 3:1 reached" : ", under 3:1");
}
