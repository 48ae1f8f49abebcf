/*
 * Measures a pair of colours by contrast ratio and replaces one of them only when the pair falls
 * short of the minimum.
 */
#include "readablecolours.h"

#include "contrast.h"

#include <cmath>

namespace {

std::int32_t ValueOf(const QColor &colour)
{
    // Red sits in the low byte: #0038FF gives 0 + 256 * 56 + 65536 * 255 = 16726016.
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

} // namespace

double ContrastOf(const QColor &first, const QColor &second)
{
    return ContrastRatio(ValueOf(first), ValueOf(second));
}

QColor ReadableAgainst(const QColor &fixed, const QColor &system, double minimum)
{
    if (ContrastOf(fixed, system) >= minimum)
        return system;
    return ContrastOf(fixed, Qt::black) >= ContrastOf(fixed, Qt::white) ? QColor(Qt::black)
                                                                        : QColor(Qt::white);
}

QColor DistinctOn(const QColor &colour, const QColor &background, double minimum)
{
    if (ContrastOf(colour, background) >= minimum)
        return colour;
    // Lighter on a dark background, darker on a light one, keeping hue and saturation.
    const bool lighten = ContrastOf(background, Qt::white) >= ContrastOf(background, Qt::black);
    const QColor hsl = colour.toHsl();
    const int target = lighten ? 255 : 0;
    for (int step = 1; step <= 20; ++step) {
        // Nearest first, so the smallest passing step wins: from lightness 100 towards 255, step 1
        // gives 100 + 155 / 20 = 107.
        const int lightness = hsl.lightness() + (target - hsl.lightness()) * step / 20;
        const QColor moved = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (ContrastOf(moved, background) >= minimum)
            return moved;
    }
    // Step 20 already reached this extreme, so even it misses the minimum here.
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}
