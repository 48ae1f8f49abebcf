#include "colourloupe.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int Cell = 8; // logical pixels per magnified pixel
constexpr int Margin = 3;
constexpr int SwatchWidth = 24;
// Far enough from the pointer that the loupe never covers the pixels it magnifies.
constexpr int PointerGap = 24;

QString HexCode(const QColor &colour)
{
    return colour.alpha() == 0 ? QString() : colour.name(QColor::HexRgb).toUpper();
}

// Where a device position lies in Qt's logical coordinates: Qt keeps each screen's top
// left corner and scales the rest of it by the screen's factor.
QPoint LogicalPosition(const QPoint &device, const QScreen **onScreen)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect native(logical.topLeft(), logical.size() * ratio);
        if (native.contains(device)) {
            *onScreen = screen;
            return logical.topLeft() + (device - logical.topLeft()) / ratio;
        }
    }
    *onScreen = QGuiApplication::primaryScreen();
    return device;
}

} // namespace

ColourLoupe::ColourLoupe()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint)
    , m_code(new QLabel(this))
    , m_hint(new QLabel(tr("Click or Enter: take\nEsc: give up"), this))
{
    setObjectName(QStringLiteral("picLoupe"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_code->setObjectName(QStringLiteral("lblLoupeCode"));
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSize(9);
    m_code->setFont(font);
    m_code->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setObjectName(QStringLiteral("lblLoupeHint"));
    // Its own font, as the code's: a platform theme's larger one would not fit the loupe.
    QFont hintFont(QStringLiteral("Liberation Sans"));
    hintFont.setPointSize(8);
    m_hint->setFont(hintFont);
    // Sized by the fonts as they come out on this screen, so that no digit is cut and
    // nothing touches the frame at any scale.
    const QFontMetrics codeMetrics(font);
    m_textRow = codeMetrics.height() + 4;
    const int codeWidth = codeMetrics.horizontalAdvance(QStringLiteral("#DDDDDD")) + Margin;
    const QSize hintSize = m_hint->sizeHint();
    const int inner = std::max({Span * Cell, SwatchWidth + Margin + codeWidth, hintSize.width() + Margin});
    setFixedSize(inner + 2 * Margin, Span * Cell + 2 + m_textRow + hintSize.height() + 3 * Margin);
    const QRect swatch = swatchArea();
    m_code->setGeometry(swatch.right() + 1 + Margin, swatch.top() - 2, codeWidth, m_textRow);
    m_hint->setGeometry(Margin, swatch.bottom() + 1 + Margin, inner, hintSize.height());
    m_pixels = QImage(Span, Span, QImage::Format_ARGB32);
    m_pixels.fill(Qt::transparent);
}

void ColourLoupe::setPixels(const QImage &pixels)
{
    m_pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    const QString code = HexCode(centreColour());
    m_code->setText(code);
    setAccessibleName(code);
    update();
}

QColor ColourLoupe::centreColour() const
{
    return m_pixels.pixelColor(Span / 2, Span / 2);
}

void ColourLoupe::followPointer(const QPoint &devicePosition)
{
    const QScreen *screen = nullptr;
    const QPoint pointer = LogicalPosition(devicePosition, &screen);
    const QRect bounds = screen->geometry();
    const int gap = qCeil(PointerGap / screen->devicePixelRatio());
    QPoint place = pointer + QPoint(gap, gap);
    if (place.x() + width() > bounds.right() + 1)
        place.setX(pointer.x() - gap - width());
    if (place.y() + height() > bounds.bottom() + 1)
        place.setY(pointer.y() - gap - height());
    move(place);
}

QRect ColourLoupe::magnifiedArea() const
{
    return QRect((width() - Span * Cell) / 2, Margin, Span * Cell, Span * Cell);
}

QRect ColourLoupe::swatchArea() const
{
    return QRect(Margin, Margin + Span * Cell + 4, SwatchWidth, m_textRow - 4);
}

void ColourLoupe::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect area = magnifiedArea();
    // Off the screen shows as a checker, not as a colour that could be taken.
    painter.fillRect(area, QBrush(palette().mid().color(), Qt::Dense4Pattern));
    painter.drawImage(area, m_pixels);

    const QRect centre(area.left() + (Span / 2) * Cell, area.top() + (Span / 2) * Cell, Cell, Cell);
    painter.setPen(Qt::white);
    painter.drawRect(centre.adjusted(-1, -1, 0, 0));
    painter.setPen(Qt::black);
    painter.drawRect(centre.adjusted(-2, -2, 1, 1));

    // Black outside, white inside: one of them stands out from whatever is around.
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    painter.setPen(palette().windowText().color());
    const QColor colour = centreColour();
    if (colour.alpha() != 0) {
        painter.fillRect(swatchArea(), colour);
        painter.drawRect(swatchArea().adjusted(0, 0, -1, -1));
    }
}
