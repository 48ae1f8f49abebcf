/*
 * Feeds a loupe widget small synthetic pictures and judges it by its grabbed image, its code label
 * and its geometry. Neighbourhood builds the input, and Shown and Count turn the painted result
 * into numbers of device pixels per colour, so the checks need no fixed layout. The placement test
 * runs once for each row of its data function, converting a pointer position to device pixels for
 * the loupe and comparing the resulting geometry in logical ones. Each test makes its own loupe,
 * so no state passes between them.
 */
#include "colourloupe.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

const QColor Centre(0x12, 0x34, 0x56);
const QColor Around(0xAB, 0xCD, 0xEF);
const QColor Marked(0x01, 0x02, 0x03);

QImage Neighbourhood(const QColor &centre)
{
    QImage pixels(ColourLoupe::Span, ColourLoupe::Span, QImage::Format_ARGB32);
    pixels.fill(Around);
    pixels.setPixelColor(ColourLoupe::Span / 2, ColourLoupe::Span / 2, centre);
    // Two columns right of the centre must still lie inside the picture, so Span has to be at
    // least 5: there 5 / 2 + 2 = 4 is the last column.
    pixels.setPixelColor(ColourLoupe::Span / 2 + 2, ColourLoupe::Span / 2, Marked);
    return pixels;
}

// The loupe as it appears, in device pixels.
QImage Shown(ColourLoupe &loupe)
{
    QImage image = loupe.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// How many device pixels of the picture show the colour.
int Count(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

class ColourLoupeTest : public QObject {
    Q_OBJECT

private slots:
    void magnifiesTheNeighbourhoodAndShowsTheCentresCode();
    void offTheScreenShowsNoCode();
    void staysBesideThePointerAndOnTheScreen_data();
    void staysBesideThePointerAndOnTheScreen();
};

void ColourLoupeTest::magnifiesTheNeighbourhoodAndShowsTheCentresCode()
{
    ColourLoupe loupe;
    loupe.setPixels(Neighbourhood(Centre));
    QCOMPARE(loupe.findChild<QLabel *>(QStringLiteral("lblLoupeCode"))->text(), QStringLiteral("#123456"));

    const QImage shown = Shown(loupe);
    const qreal ratio = loupe.devicePixelRatioF();
    // One screen pixel becomes a square several pixels across: the marked pixel, two right
    // of the centre, shows as such a square, whole; the centre too, less its outline, and
    // in the swatch.
    const int cell = Count(shown, Marked);
    // A whole square gives a square number: 64 pixels give side 8, while 60 also round to 8 and
    // fail, as 8 * 8 is not 60. No marked pixel at all gives side 0, which only the next check
    // catches.
    const int side = qRound(std::sqrt(double(cell)));
    QCOMPARE(side * side, cell);
    QVERIFY2(side >= 6 * ratio, "one screen pixel must be magnified at least six times");
    QVERIFY(Count(shown, Centre) > cell / 2);
    // All but two of the Span * Span pixels have this colour, so the 10 leaves eight cells' worth
    // for whatever is drawn over them.
    QVERIFY(Count(shown, Around) >= (ColourLoupe::Span * ColourLoupe::Span - 10) * cell);
}

void ColourLoupeTest::offTheScreenShowsNoCode()
{
    ColourLoupe loupe;
    QImage pixels = Neighbourhood(Centre);
    pixels.setPixelColor(ColourLoupe::Span / 2, ColourLoupe::Span / 2, Qt::transparent);
    loupe.setPixels(pixels);
    QCOMPARE(loupe.findChild<QLabel *>(QStringLiteral("lblLoupeCode"))->text(), QString());
    QCOMPARE(Count(Shown(loupe), Centre), 0);
}

void ColourLoupeTest::staysBesideThePointerAndOnTheScreen_data()
{
    QTest::addColumn<QPointF>("where"); // the pointer, as a fraction of the screen
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("below");

    QTest::newRow("in the middle: below right of the pointer") << QPointF(0.5, 0.5) << true << true;
    QTest::newRow("at the top left corner") << QPointF(0, 0) << true << true;
    QTest::newRow("near the right edge: to the left") << QPointF(0.99, 0.5) << false << true;
    QTest::newRow("near the bottom: above") << QPointF(0.5, 0.99) << true << false;
    QTest::newRow("at the bottom right corner: above left") << QPointF(1, 1) << false << false;
}

void ColourLoupeTest::staysBesideThePointerAndOnTheScreen()
{
    QFETCH(QPointF, where);
    QFETCH(bool, right);
    QFETCH(bool, below);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect logical = screen->geometry();
    // A fraction of 1 would land one pixel past the screen, so it is held to the last: on a width
    // of 1920 it gives 1919, and 0.99 gives 1900.
    const QPoint pointer(logical.left() + qMin(int(where.x() * logical.width()), logical.width() - 1),
                         logical.top() + qMin(int(where.y() * logical.height()), logical.height() - 1));
    const qreal ratio = screen->devicePixelRatio();
    // Only the offset within the screen is scaled, not the screen's origin: at ratio 2, 100 pixels
    // in from the left become 200.
    const QPoint device = logical.topLeft() + (pointer - logical.topLeft()) * ratio;

    ColourLoupe loupe;
    loupe.followPointer(device);
    const QRect placed = loupe.geometry();
    QVERIFY2(logical.contains(placed), "the loupe leaves the screen");
    QCOMPARE(placed.left() > pointer.x(), right);
    QCOMPARE(placed.top() > pointer.y(), below);
    // The comparisons above are also false for a loupe lying over the pointer, so this demands a
    // gap of more than five pixels on at least one axis.
    QVERIFY(!placed.adjusted(-5, -5, 5, 5).contains(pointer));
}

QTEST_MAIN(ColourLoupeTest)
#include "colourloupe_test.moc"
