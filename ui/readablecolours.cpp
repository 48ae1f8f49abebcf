#include "readablecolours.h"

#include "contrast.h"

#include <cmath>

namespace {

std::int32_t ValueOf(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QColor Blend(const QColor &from, const QColor &to, double share)
{
    const auto mix = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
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
    const QColor target = ContrastOf(background, Qt::white) >= ContrastOf(background, Qt::black)
                              ? QColor(Qt::white)
                              : QColor(Qt::black);
    for (int step = 1; step <= 20; ++step) {
        const QColor blended = Blend(colour, target, step / 20.0);
        if (ContrastOf(blended, background) >= minimum)
            return blended;
    }
    return target;
}
