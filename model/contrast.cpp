#include "contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A table: the site check and the search for a readable colour measure contrast millions
// of times, and pow() was most of their time.
const std::array<double, 256> &LinearChannels()
{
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
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::string RatioText(double ratio)
{
    const auto hundredths = static_cast<long long>(std::floor(ratio * 100));
    const long long cents = hundredths % 100;
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

ContrastVerdict VerdictForNormalText(double ratio)
{
    return Verdict(ratio, 4.5, 7.0);
}
