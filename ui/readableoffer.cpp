/*
 * Turns the form's search for a readable colour into a menu text and the colour to show beside it.
 * The search may give a new colour for the row, a new background, or neither, and they are tried
 * in that order.
 */
#include "readableoffer.h"

#include "mainform.h"

#include <QPainter>
#include <QPixmap>

namespace {

QColor ColourOf(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QString CodeOf(const QColor &colour)
{
    return colour.name(QColor::HexRgb).toUpper();
}

} // namespace

std::optional<ReadableOffer> OfferReadable(const MainForm &form, Attribute row, ReadableLevel level)
{
    if (row == Attribute::BGCOLOR)
        return std::nullopt;
    const QString item = level == ReadableLevel::AA ? QStringLiteral("Make readable (AA)")
                                                    : QStringLiteral("Make readable (AAA)");
    const MainForm::ReadableChoice choice = form.ReadableChoiceFor(row, level);
    if (choice.colour) {
        // The row already has the colour the search gives, so taking it would change nothing.
        if (*choice.colour == RgbOfColourValue(form.Model().ColourValue(row)))
            return std::nullopt;
        const QColor colour = ColourOf(*choice.colour);
        return ReadableOffer{item + QStringLiteral(": ") + CodeOf(colour), colour};
    }
    if (choice.background) {
        const QColor background = ColourOf(*choice.background);
        return ReadableOffer{item + QStringLiteral(": move the background to ") + CodeOf(background),
                             background};
    }
    // Unlike nullopt, this is an offer with a text but no colour, so callers must test colour
    // before using it.
    return ReadableOffer{item + QStringLiteral(": no colour of this hue reads here"), std::nullopt};
}

QIcon SwatchIcon(const QColor &colour)
{
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(colour);
    // The one-pixel pen covers pixels 1 to 14 each way, leaving a clear pixel all round.
    painter.drawRect(QRect(1, 1, 13, 13));
    return QIcon(swatch);
}
