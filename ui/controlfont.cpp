#include "controlfont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

// Narrow enough for the row captions at their fixed widths, as the classic 8-point dialog
// font was; Liberation Sans has Arial's metrics, which run a little wider, hence 7.5 points.
QFont ControlFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(7.5);
    return font;
}

void FitCaptionToWidth(QLabel *label)
{
    QFont font = label->font();
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > 6 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->contentsRect().width()) {
        font.setPixelSize(--pixels);
        label->setFont(font);
    }
}
