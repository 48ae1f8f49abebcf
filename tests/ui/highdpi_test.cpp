// Run with QT_SCALE_FACTOR=2: the layout doubles exactly and the artwork stays sharp.
#include "formlayout.h"
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QImage>
#include <QPixmap>

namespace {

QImage Pixels(const QPixmap &pixmap)
{
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    return image;
}

QImage Pixels(const char *resource)
{
    return Pixels(QPixmap(QString::fromLatin1(resource)));
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlIsExactlyTwiceItsLogicalSize();
    void iconAndLogoUseTheirDoubleSizeArtwork();
};

void HighDpiTest::everyControlIsExactlyTwiceItsLogicalSize()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatio(), 2.0);
    const QImage picture = window.grab().toImage();
    QCOMPARE(picture.size(), window.size() * 2);
    for (const ControlEntry &entry : MainFormControls) {
        QWidget *control = Find<QWidget>(&window, entry.name);
        const QRect logical(control->mapTo(&window, QPoint(0, 0)), control->size());
        const QRect device(logical.topLeft() * 2, logical.size() * 2);
        QCOMPARE(QRectF(logical).toRect(), logical);
        QCOMPARE(device.size(), QSize(entry.width / 15 * 2, entry.height / 15 * 2));
        QVERIFY2(picture.rect().contains(device), entry.name);
    }
    // A code label's one-pixel border is drawn as two device pixels at its exact edge.
    auto *code = Find<QLabel>(&window, "lblTEXT1");
    const QPoint corner = code->mapTo(&window, QPoint(0, 0)) * 2;
    QCOMPARE(picture.pixelColor(corner + QPoint(1, 8)), picture.pixelColor(corner + QPoint(0, 8)));
    QVERIFY(picture.pixelColor(corner + QPoint(2, 8)) != picture.pixelColor(corner + QPoint(0, 8)));
}

void HighDpiTest::iconAndLogoUseTheirDoubleSizeArtwork()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.windowIcon().availableSizes().size(), 2);
    const QPixmap icon = window.windowIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(Pixels(icon), Pixels(":/icons/colourforge-64.xpm"));

    Press(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activeModalWidget());
    QWidget *about = QApplication::activeModalWidget();
    const QPixmap logo = Find<QLabel>(about, "Picture1")->pixmap();
    QCOMPARE(logo.devicePixelRatio(), 2.0);
    QCOMPARE(logo.size(), QSize(200, 84));
    QCOMPARE(Pixels(logo), Pixels(":/logo/tagfolio-logo@2x.xpm"));
    about->close();
}

QTEST_MAIN(HighDpiTest)
#include "highdpi_test.moc"
