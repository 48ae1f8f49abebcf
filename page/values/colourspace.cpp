/*
 * Converts colours between CSS spaces, with XYZ relative to D50 as the meeting point. ToXyzD50
 * undoes the source's curve and applies its matrix, then FromXyzD50 applies the target's matrix
 * and curve in the opposite order. ConvertColour is the way in: it first tries direct routes, such
 * as sRGB to hsl or lab to lch, and sends the rest through XYZ. The derived matrices are built
 * once and shared read-only through Matrix3(). NaN stands for a missing hue; in other channels it
 * would spread through the matrix sums, so callers zero those first.
 */
#include "values/colourspace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Matrix = std::array<Channels, 3>;

// The vector is a column to the right of the matrix, so each row of a matrix gives one output
// channel.
Channels Multiply(const Matrix &matrix, const Channels &vector)
{
    Channels result{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            result[row] += matrix[row][column] * vector[column];
    return result;
}

// The adjugate divided by the determinant. The matrix must be invertible: a zero determinant would
// fill the result with infinities or NaN.
Matrix Inverse(const Matrix &m)
{
    const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix inverse{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column) {
            // Rows are picked by the column and columns by the row, which transposes the
            // cofactors. Wrapping the indices round also supplies their signs: for row 0, column 1
            // it gives m[2][1] * m[0][2] - m[2][2] * m[0][1], already negated.
            const std::size_t r1 = (column + 1) % 3, r2 = (column + 2) % 3;
            const std::size_t c1 = (row + 1) % 3, c2 = (row + 2) % 3;
            inverse[row][column] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / determinant;
        }
    return inverse;
}

// The product applies b first and then a, so chains of conversions read from right to left.
Matrix Product(const Matrix &a, const Matrix &b)
{
    Matrix result{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            for (std::size_t k = 0; k < 3; ++k)
                result[row][column] += a[row][k] * b[k][column];
    return result;
}

// Chromium converts through XYZ with the ICC's D50 white, with the D50-adapted matrices of
// ICC profiles (sRGB's and Adobe RGB's as stored in 16.16 fixed point), not CSS Color 4's
// exact ones; the difference is one step in eight bits for some colours.
constexpr double Fixed(int value)
{
    // In 16.16 fixed point 65536 stands for 1: 0x6FA2 is 28578, which gives about 0.43607.
    return value / 65536.0;
}

// The rows give X, Y and Z, the columns belong to red, green and blue. The middle row adds up to
// 65534 / 65536, so sRGB white gets a Y just short of 1.
constexpr Matrix SrgbToXyzD50{{{Fixed(0x6FA2), Fixed(0x6299), Fixed(0x24A0)},
                               {Fixed(0x38F5), Fixed(0xB785), Fixed(0x0F84)},
                               {Fixed(0x0390), Fixed(0x18DA), Fixed(0xB6CF)}}};
constexpr Matrix A98ToXyzD50{{{Fixed(0x9C18), Fixed(0x348D), Fixed(0x2631)},
                              {Fixed(0x4FA5), Fixed(0xA02C), Fixed(0x102F)},
                              {Fixed(0x04FC), Fixed(0x0F95), Fixed(0xBE9C)}}};
constexpr Matrix P3ToXyzD50{
    {{0.515102, 0.291965, 0.157153}, {0.241182, 0.692236, 0.0665819}, {-0.00104941, 0.0418818, 0.784378}}};
constexpr Matrix Rec2020ToXyzD50{
    {{0.673459, 0.165661, 0.125100}, {0.279033, 0.675338, 0.0456288}, {-0.00193139, 0.0299794, 0.797162}}};

// The white AdaptToD50 aims at. LabWhite below is rounded differently, and the two are not
// interchangeable.
constexpr Channels IccD50{0.96422, 1.0, 0.82521};

// Bradford adaptation from a white given by its chromaticity to the ICC's D50.
Matrix AdaptToD50(double x, double y)
{
    // This local matrix is Bradford's; the XyzToLms further down belongs to Oklab and holds other
    // numbers.
    constexpr Matrix XyzToLms{
        {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    // The chromaticity is scaled so that Y is 1, which needs a y other than zero. For 0.3127,
    // 0.3290 it gives about 0.9505, 1, 1.0891.
    const Channels white{x / y, 1, (1 - x - y) / y};
    const Channels fromLms = Multiply(XyzToLms, white);
    const Channels toLms = Multiply(XyzToLms, IccD50);
    // A diagonal matrix that takes the given white's three responses to those of D50, so that
    // white itself lands on IccD50.
    Matrix scale{};
    for (std::size_t index = 0; index < 3; ++index)
        scale[index][index] = toLms[index] / fromLms[index];
    // From right to left: into cone responses, scaled there, and back to XYZ.
    return Product(Inverse(XyzToLms), Product(scale, XyzToLms));
}

// ProPhoto RGB from its primaries and white.
Matrix ProphotoMatrix()
{
    constexpr std::array<std::array<double, 2>, 3> Primaries{
        {{0.7347, 0.2653}, {0.1596, 0.8404}, {0.0366, 0.0001}}};
    constexpr double WhiteX = 0.34567, WhiteY = 0.35850;
    // A column holds the XYZ of one primary at Y = 1. That is not yet its real strength: blue's x
    // / y is 366 here, and the scaling below brings it down.
    Matrix primaries{};
    for (std::size_t column = 0; column < 3; ++column) {
        const auto [x, y] = Primaries[column];
        primaries[0][column] = x / y;
        primaries[1][column] = 1;
        primaries[2][column] = (1 - x - y) / y;
    }
    // Solves for the strengths at which equal full channels add up to the white. Without them (1,
    // 1, 1) would not come out neutral.
    const Channels scale = Multiply(Inverse(primaries), {WhiteX / WhiteY, 1, (1 - WhiteX - WhiteY) / WhiteY});
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            primaries[row][column] *= scale[column];
    // The white given here is already D50 to four decimals, so the adaptation only nudges it onto
    // IccD50.
    return Product(AdaptToD50(WhiteX, WhiteY), primaries);
}

// Members are initialised in the order they are declared. The two inverses that read another
// member, xyzD50ToProphoto and d50ToD65, must therefore stay below the matrix they invert.
struct Matrices {
    Matrix xyzD50ToSrgb = Inverse(SrgbToXyzD50);
    Matrix xyzD50ToA98 = Inverse(A98ToXyzD50);
    Matrix xyzD50ToP3 = Inverse(P3ToXyzD50);
    Matrix xyzD50ToRec2020 = Inverse(Rec2020ToXyzD50);
    Matrix prophotoToXyzD50 = ProphotoMatrix();
    Matrix xyzD50ToProphoto = Inverse(prophotoToXyzD50);
    Matrix d65ToD50 = AdaptToD50(0.3127, 0.3290);
    Matrix d50ToD65 = Inverse(d65ToD50);
};

// The matrices are worked out at the first call, which C++ guards against concurrent threads, and
// the reference stays valid until the program ends.
const Matrices &Matrix3()
{
    static const Matrices matrices;
    return matrices;
}

// Oklab's own matrices, with XYZ relative to D65, at the precision Chromium takes them.
constexpr Matrix XyzToLms{{{0.8190224432164319, 0.3619062562801221, -0.12887378261216414},
                           {0.0329836671980271, 0.9292868468965546, 0.03614466816999844},
                           {0.048177199566046255, 0.26423952494422764, 0.6335478258136937}}};
// Gives the cube roots of the cone responses, not the responses: OklabToXyzD65 cubes the result
// before going on to XYZ.
constexpr Matrix OklabToLms{{{0.99999999845051981432, 0.39633779217376785678, 0.21580375806075880339},
                             {1.0000000088817607767, -0.1055613423236563494, -0.063854174771705903402},
                             {1.0000000546724109177, -0.089484182094965759684, -1.2914855378640917399}}};

// Lab's reference white, as Chromium rounds it.
constexpr Channels LabWhite{0.9642, 1.0, 0.8251};

// Transfer functions, extended to negative values by symmetry.
double SrgbToLinear(double value)
{
    // The curve is chosen by magnitude and the sign put back afterwards, as pow() of a negative
    // number with a fractional exponent is NaN. So 0.5 gives about 0.214 and -0.5 gives -0.214.
    const double magnitude = std::abs(value);
    if (magnitude <= 0.04045)
        return value / 12.92;
    return std::copysign(std::pow((magnitude + 0.055) / 1.055, 2.4), value);
}

// The inverse of SrgbToLinear. The threshold is the same point seen in linear light: 0.04045 /
// 12.92 is about 0.0031308.
double SrgbFromLinear(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude <= 0.0031308)
        return value * 12.92;
    return std::copysign(1.055 * std::pow(magnitude, 1 / 2.4) - 0.055, value);
}

// Adobe RGB's pure 2.2 gamma, as Chromium takes it.
double A98ToLinear(double value)
{
    return std::copysign(std::pow(std::abs(value), 2.2), value);
}

double A98FromLinear(double value)
{
    return std::copysign(std::pow(std::abs(value), 1 / 2.2), value);
}

// ProPhoto's pure 1.8 gamma, without the short linear part, as Chromium takes it.
double ProphotoToLinear(double value)
{
    return std::copysign(std::pow(std::abs(value), 1.8), value);
}

double ProphotoFromLinear(double value)
{
    return std::copysign(std::pow(std::abs(value), 1 / 1.8), value);
}

// Rec. 2020's curve in the parametric form Chromium evaluates.
constexpr double Rec2020G = 2.22222, Rec2020A = 0.909672, Rec2020B = 0.0903276, Rec2020C = 0.222222,
                 Rec2020D = 0.0812429;

double Rec2020ToLinear(double value)
{
    const double magnitude = std::abs(value);
    // The linear part multiplies the signed value directly, so it needs no copysign().
    if (magnitude < Rec2020D)
        return value * Rec2020C;
    return std::copysign(std::pow(Rec2020A * magnitude + Rec2020B, Rec2020G), value);
}

double Rec2020FromLinear(double value)
{
    const double magnitude = std::abs(value);
    // The threshold is the other function's carried through its linear part, about 0.01805, so
    // that both directions change formula at the same colour.
    if (magnitude < Rec2020D * Rec2020C)
        return value / Rec2020C;
    return std::copysign((std::pow(magnitude, 1 / Rec2020G) - Rec2020B) / Rec2020A, value);
}

// Treats the channels independently, which suits the RGB spaces; the polar and lab-like ones need
// their channels together.
Channels Apply(double (*transfer)(double), const Channels &channels)
{
    return {transfer(channels[0]), transfer(channels[1]), transfer(channels[2])};
}

Channels XyzD50ToLab(const Channels &xyz)
{
    constexpr double Delta = 24.0 / 116;
    Channels f{};
    for (std::size_t index = 0; index < 3; ++index) {
        const double scaled = xyz[index] / LabWhite[index];
        // The straight line replaces the cube root near zero and for negative values. The two meet
        // at Delta cubed, about 0.00886, where both give 24 / 116.
        f[index] = scaled <= Delta * Delta * Delta ? 841.0 / 108 * scaled + 16.0 / 116 : std::cbrt(scaled);
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

Channels LabToXyzD50(const Channels &lab)
{
    constexpr double Delta = 24.0 / 116;
    const double fy = (lab[0] + 16) / 116;
    // Undoes the three sums of XyzD50ToLab, starting from lightness: at 50, fy is 66 / 116, about
    // 0.569, whose cube is a Y of about 0.184.
    const Channels f{fy + lab[1] / 500, fy, fy - lab[2] / 200};
    Channels xyz{};
    for (std::size_t index = 0; index < 3; ++index)
        xyz[index] =
            (f[index] <= Delta ? 108.0 / 841 * (f[index] - 16.0 / 116) : f[index] * f[index] * f[index]) *
            LabWhite[index];
    return xyz;
}

Channels XyzD65ToOklab(const Channels &xyz)
{
    const Channels lms = Multiply(XyzToLms, xyz);
    // cbrt() accepts negative responses, which colours far outside the gamut can have, where pow()
    // would give NaN.
    return Multiply(Inverse(OklabToLms), {std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2])});
}

Channels OklabToXyzD65(const Channels &oklab)
{
    const Channels roots = Multiply(OklabToLms, oklab);
    return Multiply(Inverse(XyzToLms), {roots[0] * roots[0] * roots[0], roots[1] * roots[1] * roots[1],
                                        roots[2] * roots[2] * roots[2]});
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Below this chroma a colour converted for mixing has no hue: Chromium's threshold, a little
// above the chroma its conversions give white.
double AchromaticChroma(GreyHue greyHue)
{
    // With a threshold of 0 the test in ToPolar can't succeed, as a chroma is never negative, so a
    // grey keeps the hue atan2() gives it.
    return greyHue == GreyHue::Missing ? 0.02 : 0;
}

// Lightness passes through, and the other two channels become a distance and an angle.
Channels ToPolar(const Channels &rectangular, double achromatic)
{
    const double chroma = std::hypot(rectangular[1], rectangular[2]);
    double hue = std::atan2(rectangular[2], rectangular[1]) * 180 / std::numbers::pi;
    // atan2() answers from -180 to 180, while CSS hues run from 0 to 360: -90 becomes 270.
    if (hue < 0)
        hue += 360;
    if (chroma < achromatic)
        hue = std::nan("");
    return {rectangular[0], chroma, hue};
}

Channels FromPolar(const Channels &polar)
{
    // A missing hue counts as 0 degrees. Taking the remainder first keeps large angles from losing
    // precision in the sine and cosine.
    const double hue = std::isnan(polar[2]) ? 0 : Radians(std::fmod(polar[2], 360));
    return {polar[0], polar[1] * std::cos(hue), polar[1] * std::sin(hue)};
}

// In single precision, as Chromium converts: a hue like 3610 then gives what it paints.
Channels HslToSrgb(const Channels &hsl)
{
    // A hue beyond single precision's range is none.
    const bool huge = !(std::abs(hsl[0]) <= std::numeric_limits<float>::max());
    // The two remainders bring negative hues into range: -30 becomes 330. A NaN hue also fails the
    // comparison above and so counts as 0.
    const float hue = huge ? 0.0f : static_cast<float>(std::fmod(std::fmod(hsl[0], 360) + 360, 360));
    const float saturation = static_cast<float>(hsl[1] / 100);
    const float lightness = static_cast<float>(hsl[2] / 100);
    const float chroma = saturation * std::min(lightness, 1 - lightness);
    const auto channel = [&](float n) {
        // Green, hsl(120 100% 50%), has lightness and chroma 0.5. For red k is 4 and the channel
        // 0.5 - 0.5 = 0; for green k wraps to 0, the bracket is held at -1 and the channel is 1.
        const float k = std::fmod(n + hue / 30, 12.0f);
        return static_cast<double>(lightness - chroma * std::max(-1.0f, std::min({k - 3, 9 - k, 1.0f})));
    };
    return {channel(0), channel(8), channel(4)};
}

Channels SrgbToHsl(const Channels &rgb)
{
    const double largest = std::max({rgb[0], rgb[1], rgb[2]});
    const double smallest = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (largest + smallest) / 2;
    const double range = largest - smallest;
    double hue = std::nan("");
    double saturation = 0;
    if (range != 0) {
        // Black and white lightness would divide by zero. Outside 0 to 1 the divisor is negative,
        // which is where a negative saturation comes from.
        saturation = (lightness == 0 || lightness == 1)
                         ? 0
                         : (largest - lightness) / std::min(lightness, 1 - lightness);
        // The largest channel picks the sector, and the other two the place in it. For (1, 0, 0.5)
        // this is -0.5 + 6 = 5.5, or 330 degrees; the 6 keeps reds leaning to blue positive.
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

Channels HwbToSrgb(const Channels &hwb)
{
    const double whiteness = hwb[1] / 100;
    const double blackness = hwb[2] / 100;
    if (whiteness + blackness >= 1) {
        // With no room left for the hue, the two shares are scaled to add up to 1: 60 and 60 give
        // a grey of 0.5.
        const double grey = whiteness / (whiteness + blackness);
        return {grey, grey, grey};
    }
    // The pure hue is squeezed between whiteness and 1 - blackness. With 20 and 30, a channel of 0
    // becomes 0.2 and one of 1 becomes 0.7.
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
    // The sum reaches 1 when the largest and smallest channels meet, which is a grey, and a grey's
    // hue is missing.
    const double hue = whiteness + blackness >= 1 ? std::nan("") : hsl[0];
    return {hue, whiteness * 100, blackness * 100};
}

Channels ToXyzD50(ColourSpace space, const Channels &channels)
{
    const Matrices &matrices = Matrix3();
    switch (space) {
    case ColourSpace::Srgb:
        return Multiply(SrgbToXyzD50, Apply(SrgbToLinear, channels));
    case ColourSpace::SrgbLinear:
        return Multiply(SrgbToXyzD50, channels);
    case ColourSpace::DisplayP3:
        // Display P3 shares sRGB's curve and differs in its matrix.
        return Multiply(P3ToXyzD50, Apply(SrgbToLinear, channels));
    case ColourSpace::A98Rgb:
        return Multiply(A98ToXyzD50, Apply(A98ToLinear, channels));
    case ColourSpace::ProphotoRgb:
        return Multiply(matrices.prophotoToXyzD50, Apply(ProphotoToLinear, channels));
    case ColourSpace::Rec2020:
        return Multiply(Rec2020ToXyzD50, Apply(Rec2020ToLinear, channels));
    case ColourSpace::XyzD50:
        return channels;
    case ColourSpace::XyzD65:
        return Multiply(matrices.d65ToD50, channels);
    case ColourSpace::Lab:
        return LabToXyzD50(channels);
    case ColourSpace::Lch:
        return LabToXyzD50(FromPolar(channels));
    case ColourSpace::Oklab:
        // Oklab is defined against D65, so the adaptation to D50 comes after its own conversion.
        return Multiply(matrices.d65ToD50, OklabToXyzD65(channels));
    case ColourSpace::Oklch:
        return Multiply(matrices.d65ToD50, OklabToXyzD65(FromPolar(channels)));
    case ColourSpace::Hsl:
        return ToXyzD50(ColourSpace::Srgb, HslToSrgb(channels));
    case ColourSpace::Hwb:
        return ToXyzD50(ColourSpace::Srgb, HwbToSrgb(channels));
    }
    return channels;
}

// The matrix comes before the curve, the reverse of ToXyzD50, as the matrices work on linear
// light. Only lch and oklch act on greyHue.
Channels FromXyzD50(ColourSpace space, const Channels &xyz, GreyHue greyHue)
{
    const Matrices &matrices = Matrix3();
    switch (space) {
    case ColourSpace::Srgb:
        return Apply(SrgbFromLinear, Multiply(matrices.xyzD50ToSrgb, xyz));
    case ColourSpace::SrgbLinear:
        return Multiply(matrices.xyzD50ToSrgb, xyz);
    case ColourSpace::DisplayP3:
        return Apply(SrgbFromLinear, Multiply(matrices.xyzD50ToP3, xyz));
    case ColourSpace::A98Rgb:
        return Apply(A98FromLinear, Multiply(matrices.xyzD50ToA98, xyz));
    case ColourSpace::ProphotoRgb:
        return Apply(ProphotoFromLinear, Multiply(matrices.xyzD50ToProphoto, xyz));
    case ColourSpace::Rec2020:
        return Apply(Rec2020FromLinear, Multiply(matrices.xyzD50ToRec2020, xyz));
    case ColourSpace::XyzD50:
        return xyz;
    case ColourSpace::XyzD65:
        return Multiply(matrices.d50ToD65, xyz);
    case ColourSpace::Lab:
        return XyzD50ToLab(xyz);
    case ColourSpace::Lch:
        return ToPolar(XyzD50ToLab(xyz), AchromaticChroma(greyHue));
    case ColourSpace::Oklab:
        return XyzD65ToOklab(Multiply(matrices.d50ToD65, xyz));
    case ColourSpace::Oklch:
        return ToPolar(XyzD65ToOklab(Multiply(matrices.d50ToD65, xyz)), AchromaticChroma(greyHue));
    case ColourSpace::Hsl:
        return SrgbToHsl(FromXyzD50(ColourSpace::Srgb, xyz, greyHue));
    case ColourSpace::Hwb:
        return SrgbToHwb(FromXyzD50(ColourSpace::Srgb, xyz, greyHue));
    }
    return xyz;
}

} // namespace

// The -1 matches no channel index, so callers can compare it with a loop index directly.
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

Channels ConvertColour(ColourSpace from, ColourSpace to, const Channels &channels, GreyHue greyHue)
{
    // Returns the channels untouched, NaN included.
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
    // Goes by way of sRGB in two calls: hsl to hwb uses the shortcut to sRGB and then the one to
    // hwb.
    if (from == ColourSpace::Hsl || from == ColourSpace::Hwb)
        return ConvertColour(ColourSpace::Srgb, to, ConvertColour(from, ColourSpace::Srgb, channels, greyHue),
                             greyHue);
    // The shortcuts from sRGB must stay above this: without them, sRGB to hsl would call itself
    // here with the same arguments without end.
    if (to == ColourSpace::Hsl || to == ColourSpace::Hwb)
        return ConvertColour(ColourSpace::Srgb, to, ConvertColour(from, ColourSpace::Srgb, channels, greyHue),
                             greyHue);
    // The two forms share lightness and axes, so no trip through XYZ is needed and its rounding is
    // avoided.
    if (from == ColourSpace::Lab && to == ColourSpace::Lch)
        return ToPolar(channels, AchromaticChroma(greyHue));
    if (from == ColourSpace::Lch && to == ColourSpace::Lab)
        return FromPolar(channels);
    if (from == ColourSpace::Oklab && to == ColourSpace::Oklch)
        return ToPolar(channels, AchromaticChroma(greyHue));
    if (from == ColourSpace::Oklch && to == ColourSpace::Oklab)
        return FromPolar(channels);
    return FromXyzD50(to, ToXyzD50(from, channels), greyHue);
}
