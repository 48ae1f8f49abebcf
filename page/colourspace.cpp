/*
 * Converts a colour's three channels between colour spaces, with XYZ under a D65 white as the
 * common meeting point. ConvertColour is the way in: it tries direct routes between related
 * spaces, then decodes the source to XYZ and encodes that for the target. RGB spaces pass through
 * a transfer function and a matrix, in opposite order on the way back, and spaces with a D50 white
 * also need an adaptation step. A hue that means nothing travels as NaN and is read as 0. Results
 * are not clamped to a gamut.
 */
#include "colourspace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Matrix = std::array<Channels, 3>;

// Treats the vector as a column, so each matrix row yields one channel. In chained conversions the
// first step is therefore the innermost call.
Channels Multiply(const Matrix &matrix, const Channels &vector)
{
    Channels result{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            result[row] += matrix[row][column] * vector[column];
    return result;
}

// The matrices are CSS Color 4's, from linear light to XYZ with the space's own white.
constexpr Matrix SrgbToXyz{{{506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
                            {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
                            {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270}}};
constexpr Matrix XyzToSrgb{{{12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
                            {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
                            {705.0 / 12673, -2585.0 / 12673, 705.0 / 667}}};
constexpr Matrix P3ToXyz{{{608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
                          {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
                          {0.0, 32229.0 / 714400, 5220557.0 / 5000800}}};
constexpr Matrix XyzToP3{{{446124.0 / 178915, -333277.0 / 357830, -72051.0 / 178915},
                          {-14852.0 / 17905, 63121.0 / 35810, 423.0 / 17905},
                          {11844.0 / 330415, -50337.0 / 660830, 316169.0 / 330415}}};
constexpr Matrix A98ToXyz{{{573536.0 / 994567, 263643.0 / 1420810, 187206.0 / 994567},
                           {591459.0 / 1989134, 6239551.0 / 9945670, 374412.0 / 4972835},
                           {53769.0 / 1989134, 351524.0 / 4972835, 4929758.0 / 4972835}}};
constexpr Matrix XyzToA98{{{1829569.0 / 896150, -506331.0 / 896150, -308931.0 / 896150},
                           {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
                           {16779.0 / 1248040, -147721.0 / 1248040, 1266979.0 / 1248040}}};
constexpr Matrix ProphotoToXyzD50{{{0.79776664490064230, 0.13518129740053308, 0.03134773412839220},
                                   {0.28807482881940130, 0.71183523424187300, 0.00008993693872564},
                                   {0.0, 0.0, 0.82510460251046020}}};
constexpr Matrix XyzD50ToProphoto{{{1.34578688164715830, -0.25557208737979464, -0.05110186497554526},
                                   {-0.54463070512490190, 1.50824774284514680, 0.02052744743642139},
                                   {0.0, 0.0, 1.21196754563894520}}};
constexpr Matrix Rec2020ToXyz{{{63426534.0 / 99577255, 20160776.0 / 139408157, 47086771.0 / 278816314},
                               {26158966.0 / 99577255, 472592308.0 / 697040785, 8267143.0 / 139408157},
                               {0.0, 19567812.0 / 697040785, 295819943.0 / 278816314}}};
constexpr Matrix XyzToRec2020{{{30757411.0 / 17917100, -6372589.0 / 17917100, -4539589.0 / 17917100},
                               {-19765991.0 / 29648200, 47925759.0 / 29648200, 467509.0 / 29648200},
                               {792561.0 / 44930125, -1921689.0 / 44930125, 42328811.0 / 44930125}}};
// Bradford chromatic adaptation between the two whites.
constexpr Matrix D65ToD50{{{1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
                           {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
                           {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371}}};
constexpr Matrix D50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                           {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                           {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
constexpr Matrix XyzToLms{{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                           {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                           {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
constexpr Matrix LmsToXyz{{{1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
                           {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
                           {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816}}};
constexpr Matrix LmsToOklab{{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                             {1.9779985324311684, -2.4285922420485799, 0.4505937096173115},
                             {0.0259040424655478, 0.7827717124575296, -0.8086757548790774}}};
// The first column is all ones, so a colour with zero in its last two channels gets three equal
// roots: lightness 0.5 gives 0.5 each, later cubed to 0.125.
constexpr Matrix OklabToLms{{{1.0, 0.3963377773761749, 0.2158037573099136},
                             {1.0, -0.1055613458156586, -0.0638541728258133},
                             {1.0, -0.0894841775298119, -1.2914855480194092}}};

// The white's chromaticity (0.3457, 0.3585) scaled so that Y is 1, about (0.9643, 1, 0.8251). It
// must match the white of the matrices that lead into Lab, or greys would pick up a tint.
constexpr Channels D50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// Transfer functions, extended to negative values by symmetry.
double SrgbToLinear(double value)
{
    // Working on the magnitude and putting the sign back keeps pow away from a negative base,
    // where a fractional exponent gives NaN: 0.5 becomes about 0.214 and -0.5 about -0.214.
    const double magnitude = std::abs(value);
    if (magnitude <= 0.04045)
        return value / 12.92;
    return std::copysign(std::pow((magnitude + 0.055) / 1.055, 2.4), value);
}

double SrgbFromLinear(double value)
{
    const double magnitude = std::abs(value);
    // This is the encoded limit 0.04045 divided by 12.92, so both directions change from line to
    // curve at the same colour.
    if (magnitude <= 0.0031308)
        return value * 12.92;
    return std::copysign(1.055 * std::pow(magnitude, 1 / 2.4) - 0.055, value);
}

double A98ToLinear(double value)
{
    return std::copysign(std::pow(std::abs(value), 563.0 / 256), value);
}

double A98FromLinear(double value)
{
    return std::copysign(std::pow(std::abs(value), 256.0 / 563), value);
}

double ProphotoToLinear(double value)
{
    const double magnitude = std::abs(value);
    // The two pieces meet here: 0.03125 divided by 16 and 0.03125 to the power 1.8 are both 1/512,
    // the limit ProphotoFromLinear uses.
    if (magnitude <= 16.0 / 512)
        return value / 16;
    return std::copysign(std::pow(magnitude, 1.8), value);
}

double ProphotoFromLinear(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude >= 1.0 / 512)
        return std::copysign(std::pow(magnitude, 1 / 1.8), value);
    return value * 16;
}

// Scales the curve, while Rec2020Beta is the linear value where the straight part ends. Changing
// one alone would open a step between the two pieces.
constexpr double Rec2020Alpha = 1.09929682680944;
constexpr double Rec2020Beta = 0.018053968510807;

double Rec2020ToLinear(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude < Rec2020Beta * 4.5)
        return value / 4.5;
    return std::copysign(std::pow((magnitude + Rec2020Alpha - 1) / Rec2020Alpha, 1 / 0.45), value);
}

double Rec2020FromLinear(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude > Rec2020Beta)
        return std::copysign(Rec2020Alpha * std::pow(magnitude, 0.45) - (Rec2020Alpha - 1), value);
    return value * 4.5;
}

Channels Apply(double (*transfer)(double), const Channels &channels)
{
    return {transfer(channels[0]), transfer(channels[1]), transfer(channels[2])};
}

// This is 6/29 cubed, about 0.008856, and LabKappa is about 903.3. Their product is 8, the
// lightness at which Lab changes from a straight line to a cube root.
constexpr double LabEpsilon = 216.0 / 24389;
constexpr double LabKappa = 24389.0 / 27;

// Expects XYZ already adapted to D50. White itself then scales to (1, 1, 1) and gives Lab (100, 0,
// 0).
Channels XyzD50ToLab(const Channels &xyz)
{
    Channels f{};
    for (std::size_t index = 0; index < 3; ++index) {
        const double scaled = xyz[index] / D50White[index];
        // At the limit both branches give 6/29, the line as (8 + 16) / 116. The line also takes
        // zero and negative values.
        f[index] = scaled > LabEpsilon ? std::cbrt(scaled) : (LabKappa * scaled + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// Undoes XyzD50ToLab: fy comes from the lightness, the other two from their differences to it.
// Lightness 50 with the other channels zero gives fy = 66/116 and a Y of about 0.184.
Channels LabToXyzD50(const Channels &lab)
{
    const double fy = (lab[0] + 16) / 116;
    const double fx = lab[1] / 500 + fy;
    const double fz = fy - lab[2] / 200;
    const auto inverse = [](double f) {
        const double cube = f * f * f;
        return cube > LabEpsilon ? cube : (116 * f - 16) / LabKappa;
    };
    const double y = lab[0] > LabKappa * LabEpsilon ? fy * fy * fy : lab[0] / LabKappa;
    return {inverse(fx) * D50White[0], y, inverse(fz) * D50White[2]};
}

Channels XyzD65ToOklab(const Channels &xyz)
{
    const Channels lms = Multiply(XyzToLms, xyz);
    // std::cbrt keeps the sign of a negative value, where pow would give NaN, so colours outside
    // the usual gamuts still convert.
    return Multiply(LmsToOklab, {std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2])});
}

Channels OklabToXyzD65(const Channels &oklab)
{
    const Channels roots = Multiply(OklabToLms, oklab);
    return Multiply(LmsToXyz, {roots[0] * roots[0] * roots[0], roots[1] * roots[1] * roots[1],
                               roots[2] * roots[2] * roots[2]});
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Below this chroma a hue means nothing; Chromium's threshold for lch() and oklch().
constexpr double PolarAchromatic = 1e-6;

// Turns the two colour axes into chroma and a hue in degrees, keeping the first channel. For
// example, (50, 0, -20) has chroma 20 and an angle of -90, returned as 270.
Channels ToPolar(const Channels &rectangular, double achromatic)
{
    const double chroma = std::hypot(rectangular[1], rectangular[2]);
    double hue = std::atan2(rectangular[2], rectangular[1]) * 180 / std::numbers::pi;
    if (hue < 0)
        hue += 360;
    // This close to grey, rounding noise decides the angle, so NaN marks the hue as missing.
    if (chroma <= achromatic)
        hue = std::nan("");
    return {rectangular[0], chroma, hue};
}

Channels FromPolar(const Channels &polar)
{
    // A missing hue is read as 0; otherwise NaN would spread into both axes.
    const double hue = std::isnan(polar[2]) ? 0 : Radians(std::fmod(polar[2], 360));
    return {polar[0], polar[1] * std::cos(hue), polar[1] * std::sin(hue)};
}

// In single precision, as Chromium converts: a hue like 3610 then gives what it paints.
Channels HslToSrgb(const Channels &hsl)
{
    // A hue beyond single precision's range is none.
    const bool huge = !(std::abs(hsl[0]) <= std::numeric_limits<float>::max());
    // fmod keeps the sign of its input, so adding 360 and reducing again is needed: -30 becomes
    // 330 and 390 becomes 30. A NaN hue fails the range test above as well and becomes 0.
    const float hue = huge ? 0.0f : static_cast<float>(std::fmod(std::fmod(hsl[0], 360) + 360, 360));
    const float saturation = static_cast<float>(hsl[1] / 100);
    const float lightness = static_cast<float>(hsl[2] / 100);
    const float chroma = saturation * std::min(lightness, 1 - lightness);
    // Each channel reads the same wave at its own offset on a circle of 12 steps. Hue 120 with
    // saturation 100 and lightness 50 gives k = 4, 0 and 8 for red, green and blue, hence 0, 1 and
    // 0.
    const auto channel = [&](float n) {
        const float k = std::fmod(n + hue / 30, 12.0f);
        return static_cast<double>(lightness - chroma * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f})));
    };
    return {channel(0), channel(8), channel(4)};
}

// Equal channels leave the hue NaN and the saturation 0. Otherwise the largest channel picks a
// third of the circle and the other two place the hue in it: (1, 0.5, 0) gives hue 30, saturation
// 100, lightness 50.
Channels SrgbToHsl(const Channels &rgb)
{
    const double largest = std::max({rgb[0], rgb[1], rgb[2]});
    const double smallest = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (largest + smallest) / 2;
    const double range = largest - smallest;
    double hue = std::nan("");
    double saturation = 0;
    if (range != 0) {
        // Channels outside 0 to 1 can differ and still average to exactly 0 or 1, which would
        // divide by zero here.
        saturation = (lightness == 0 || lightness == 1)
                         ? 0
                         : (largest - lightness) / std::min(lightness, 1 - lightness);
        // Adding 6 when green is below blue keeps the hue from going negative: (1, 0, 0.5) gives
        // 5.5, so 330 degrees.
        if (largest == rgb[0])
            hue = (rgb[1] - rgb[2]) / range + (rgb[1] < rgb[2] ? 6 : 0);
        else if (largest == rgb[1])
            hue = (rgb[2] - rgb[0]) / range + 2;
        else
            hue = (rgb[0] - rgb[1]) / range + 4;
        hue *= 60;
    }
    // A colour outside sRGB may give a negative saturation: the same colour, hue turned.
    if (saturation < 0) {
        hue = std::isnan(hue) ? hue : std::fmod(hue + 180, 360);
        saturation = -saturation;
    }
    return {hue, saturation * 100, lightness * 100};
}

// Starts from the pure hue and squeezes its channels into the span from whiteness to 1 -
// blackness. With whiteness 20 and blackness 30, a full channel becomes 0.7 and an empty one 0.2.
Channels HwbToSrgb(const Channels &hwb)
{
    const double whiteness = hwb[1] / 100;
    const double blackness = hwb[2] / 100;
    // White and black leave no room for the hue, so only their ratio counts: 60 and 60 give a grey
    // of 0.5.
    if (whiteness + blackness >= 1) {
        const double grey = whiteness / (whiteness + blackness);
        return {grey, grey, grey};
    }
    Channels rgb = HslToSrgb({hwb[0], 100, 50});
    for (double &channel : rgb)
        channel = channel * (1 - whiteness - blackness) + whiteness;
    return rgb;
}

Channels SrgbToHwb(const Channels &rgb)
{
    const Channels hsl = SrgbToHsl(rgb);
    const double whiteness = std::min({rgb[0], rgb[1], rgb[2]});
    const double blackness = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    const double hue = whiteness + blackness >= 1 ? std::nan("") : hsl[0];
    return {hue, whiteness * 100, blackness * 100};
}

// The transfer function has to run before the matrix, which holds only for linear light, and D50
// spaces end with D50ToD65. Hsl and Hwb become sRGB first and reuse that case.
Channels ToXyzD65(ColourSpace space, const Channels &channels)
{
    switch (space) {
    case ColourSpace::Srgb:
        return Multiply(SrgbToXyz, Apply(SrgbToLinear, channels));
    case ColourSpace::SrgbLinear:
        return Multiply(SrgbToXyz, channels);
    case ColourSpace::DisplayP3:
        return Multiply(P3ToXyz, Apply(SrgbToLinear, channels));
    case ColourSpace::A98Rgb:
        return Multiply(A98ToXyz, Apply(A98ToLinear, channels));
    case ColourSpace::ProphotoRgb:
        return Multiply(D50ToD65, Multiply(ProphotoToXyzD50, Apply(ProphotoToLinear, channels)));
    case ColourSpace::Rec2020:
        return Multiply(Rec2020ToXyz, Apply(Rec2020ToLinear, channels));
    case ColourSpace::XyzD50:
        return Multiply(D50ToD65, channels);
    case ColourSpace::XyzD65:
        return channels;
    case ColourSpace::Lab:
        return Multiply(D50ToD65, LabToXyzD50(channels));
    case ColourSpace::Lch:
        return Multiply(D50ToD65, LabToXyzD50(FromPolar(channels)));
    case ColourSpace::Oklab:
        return OklabToXyzD65(channels);
    case ColourSpace::Oklch:
        return OklabToXyzD65(FromPolar(channels));
    case ColourSpace::Hsl:
        return ToXyzD65(ColourSpace::Srgb, HslToSrgb(channels));
    case ColourSpace::Hwb:
        return ToXyzD65(ColourSpace::Srgb, HwbToSrgb(channels));
    }
    return channels;
}

// Takes the steps of ToXyzD65 in reverse: white adaptation, matrix, then transfer function. A
// colour outside the target's gamut comes back with channels beyond 0 to 1.
Channels FromXyzD65(ColourSpace space, const Channels &xyz)
{
    switch (space) {
    case ColourSpace::Srgb:
        return Apply(SrgbFromLinear, Multiply(XyzToSrgb, xyz));
    case ColourSpace::SrgbLinear:
        return Multiply(XyzToSrgb, xyz);
    case ColourSpace::DisplayP3:
        return Apply(SrgbFromLinear, Multiply(XyzToP3, xyz));
    case ColourSpace::A98Rgb:
        return Apply(A98FromLinear, Multiply(XyzToA98, xyz));
    case ColourSpace::ProphotoRgb:
        return Apply(ProphotoFromLinear, Multiply(XyzD50ToProphoto, Multiply(D65ToD50, xyz)));
    case ColourSpace::Rec2020:
        return Apply(Rec2020FromLinear, Multiply(XyzToRec2020, xyz));
    case ColourSpace::XyzD50:
        return Multiply(D65ToD50, xyz);
    case ColourSpace::XyzD65:
        return xyz;
    case ColourSpace::Lab:
        return XyzD50ToLab(Multiply(D65ToD50, xyz));
    case ColourSpace::Lch:
        return ToPolar(XyzD50ToLab(Multiply(D65ToD50, xyz)), PolarAchromatic);
    case ColourSpace::Oklab:
        return XyzD65ToOklab(xyz);
    case ColourSpace::Oklch:
        return ToPolar(XyzD65ToOklab(xyz), PolarAchromatic);
    case ColourSpace::Hsl:
        return SrgbToHsl(FromXyzD65(ColourSpace::Srgb, xyz));
    case ColourSpace::Hwb:
        return SrgbToHwb(FromXyzD65(ColourSpace::Srgb, xyz));
    }
    return xyz;
}

} // namespace

// Tells which channel holds the hue, or -1 for a space without one, so the result must be tested
// before it is used as an index.
int HueIndex(ColourSpace space)
{
    switch (space) {
    case ColourSpace::Hsl:
    case ColourSpace::Hwb:
        return 0;
    case ColourSpace::Lch:
    case ColourSpace::Oklch:
        return 2;
    default:
        return -1;
    }
}

// The order of the tests matters, because the direct sRGB routes end the recursion that the
// general Hsl and Hwb lines start. Hsl to Lab, for example, becomes Hsl to Srgb directly, then
// Srgb to Lab through XYZ.
Channels ConvertColour(ColourSpace from, ColourSpace to, const Channels &channels)
{
    if (from == to)
        return channels;
    // Shortcuts that keep sRGB's own colours exact, as the round trip through XYZ may not.
    if (from == ColourSpace::Srgb && to == ColourSpace::Hsl)
        return SrgbToHsl(channels);
    if (from == ColourSpace::Srgb && to == ColourSpace::Hwb)
        return SrgbToHwb(channels);
    if (from == ColourSpace::Hsl && to == ColourSpace::Srgb)
        return HslToSrgb(channels);
    if (from == ColourSpace::Hwb && to == ColourSpace::Srgb)
        return HwbToSrgb(channels);
    // Must stay below the direct routes from Hsl and Hwb to Srgb, or the inner call would repeat
    // itself without end.
    if (from == ColourSpace::Hsl || from == ColourSpace::Hwb)
        return ConvertColour(ColourSpace::Srgb, to, ConvertColour(from, ColourSpace::Srgb, channels));
    if (to == ColourSpace::Hsl || to == ColourSpace::Hwb)
        return ConvertColour(ColourSpace::Srgb, to, ConvertColour(from, ColourSpace::Srgb, channels));
    // These two differ only in coordinates, so XYZ and its rounding are skipped.
    if (from == ColourSpace::Lab && to == ColourSpace::Lch)
        return ToPolar(channels, PolarAchromatic);
    if (from == ColourSpace::Lch && to == ColourSpace::Lab)
        return FromPolar(channels);
    if (from == ColourSpace::Oklab && to == ColourSpace::Oklch)
        return ToPolar(channels, PolarAchromatic);
    if (from == ColourSpace::Oklch && to == ColourSpace::Oklab)
        return FromPolar(channels);
    return FromXyzD65(to, ToXyzD65(from, channels));
}
