#include "hslfunctiontext.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Hsl {
    double hue;        // degrees, 0 up to 360
    double saturation; // percent
    double lightness;  // percent
};

Hsl HslOf(Rgb colour)
{
    const double red = colour.red / 255.0;
    const double green = colour.green / 255.0;
    const double blue = colour.blue / 255.0;
    const double largest = std::max({red, green, blue});
    const double smallest = std::min({red, green, blue});
    const double lightness = (largest + smallest) / 2;
    const double spread = largest - smallest;
    if (spread == 0)
        return {0, 0, lightness * 100};
    const double saturation = (largest - lightness) / std::min(lightness, 1 - lightness);
    double sector = 0;
    if (largest == red)
        sector = (green - blue) / spread + (green < blue ? 6 : 0);
    else if (largest == green)
        sector = (blue - red) / spread + 2;
    else
        sector = (red - green) / spread + 4;
    return {sector * 60, saturation * 100, lightness * 100};
}

// CSS Color 4's conversion as Chromium does it: in single precision, each channel clipped
// into range and rounded half up to eight bits. The check below sees the same rounding as
// a browser, and as the page reader, which follows it.
std::uint8_t EightBits(float fraction)
{
    if (!(fraction > 0))
        return 0;
    return static_cast<std::uint8_t>(std::min(std::floor(fraction * 255.0f + 0.5f), 255.0f));
}

Rgb RgbOf(double hue, double saturationPercent, double lightnessPercent)
{
    const float turned = static_cast<float>(std::fmod(std::fmod(hue, 360) + 360, 360));
    const float saturation = static_cast<float>(saturationPercent / 100);
    const float lightness = static_cast<float>(lightnessPercent / 100);
    const float chroma = saturation * std::min(lightness, 1 - lightness);
    const auto channel = [&](float n) {
        const float k = std::fmod(n + turned / 30, 12.0f);
        return EightBits(lightness - chroma * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f})));
    };
    return {channel(0), channel(8), channel(4)};
}

// A number written with a count of decimals: the digits as a whole number, read back as
// the whole number over the power of ten, which is what a reader makes of the text.
struct Written {
    long long digits = 0;
    int decimals = 0;
    double value() const { return static_cast<double>(digits) / Scale(decimals); }
    static double Scale(int decimals) { return std::pow(10.0, decimals); }
};

// To the nearest, ties to even: the digits printing the number with that many decimals gives.
Written Write(double number, int decimals)
{
    return {static_cast<long long>(std::nearbyint(number * Written::Scale(decimals))), decimals};
}

// "12.5" for 125 with one decimal; trailing zeros dropped.
std::string Text(Written number)
{
    const std::string digits = std::to_string(number.digits);
    if (number.decimals == 0)
        return digits;
    const auto decimals = static_cast<std::size_t>(number.decimals);
    // Built by appending: g++ -O3 misreads an insert into the string itself as overlapping.
    std::string text(digits.size() <= decimals ? decimals + 1 - digits.size() : 0, '0');
    text += digits;
    text = text.substr(0, text.size() - decimals) + "." + text.substr(text.size() - decimals);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

std::string HslFunctionText(Rgb colour)
{
    // Doubles carry about 15 digits, far more than eight-bit components ever need.
    constexpr int MostDecimals = 12;
    const Hsl hsl = HslOf(colour);
    Written hue, saturation, lightness;
    for (int decimals = 0; decimals <= MostDecimals; ++decimals) {
        hue = Write(hsl.hue, decimals);
        // 360 degrees is 0; "0" reads the same and says it plainly.
        if (hue.value() >= 360)
            hue = {};
        saturation = Write(hsl.saturation, decimals);
        lightness = Write(hsl.lightness, decimals);
        if (RgbOf(hue.value(), saturation.value(), lightness.value()) == colour)
            break;
    }
    return "hsl(" + Text(hue) + ", " + Text(saturation) + "%, " + Text(lightness) + "%)";
}
