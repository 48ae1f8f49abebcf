#pragma once

#include "attribute.h"
#include "nearestreadable.h"

#include <QColor>
#include <QIcon>
#include <QString>

#include <optional>

class MainForm;

// What Make readable offers one row at one level: the colour it would give, shown before it
// is taken, in the row's menu and in its sample's tool tip.
struct ReadableOffer {
    QString text;                 // "Make readable (AA): #0038FF", without an access key
    std::optional<QColor> colour; // the colour taken, the row's or the background's; none when nothing reads
};

// None when the row already reads at the level; the background row is offered nothing.
std::optional<ReadableOffer> OfferReadable(const MainForm &form, Attribute row, ReadableLevel level);

// A small square of the colour, framed so that it shows on any menu.
QIcon SwatchIcon(const QColor &colour);
