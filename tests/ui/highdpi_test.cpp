// Run with QT_SCALE_FACTOR=2: the layout doubles exactly and the artwork stays sharp.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QImage>
#include <QPixmap>

namespace {

// Brings both sides of a comparison to the same format and a ratio of 1, so that two images differ
// only if their pixels do.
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

// These tests share no window: each one builds its own on the stack and needs the scale factor to
// be set before the program starts.
class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void codeLabelBordersLieOnTheDoubledEdges();
    void iconAndLogoUseTheirDoubleSizeArtwork();
};

void HighDpiTest::codeLabelBordersLieOnTheDoubledEdges()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Stops a run without the scale factor here, before the edge checks could fail for a
    // misleading reason.
    QCOMPARE(window.devicePixelRatio(), 2.0);
    const QImage picture = window.grab().toImage();
    QCOMPARE(picture.size(), window.size() * 2);
    // A code label's one-pixel border is drawn as two device pixels at each exact edge of
    // the label's doubled rectangle, and the white inside starts right after them.
    for (const char *name : {"lblBGCOLOR1", "lblTEXT1", "lblVLINK1"}) {
        auto *code = Find<QLabel>(&window, name);
        // Logical coordinates times two give device pixels: a label of 49 by 25 covers 98 by 50.
        // Its border then fills columns 0, 1, 96 and 97, and white begins at columns 2 and 95.
        const QRect device(code->mapTo(&window, QPoint(0, 0)) * 2, code->size() * 2);
        QVERIFY2(picture.rect().contains(device), name);
        // The border colour is sampled, not fixed here. It must differ from white, or the checks
        // for the white inside would prove nothing.
        const QColor border = picture.pixelColor(device.topLeft() + QPoint(0, 8));
        QVERIFY2(border != Qt::white, name);
        const QPoint besideLeft(device.left(), device.top() + 4); // above the text
        const QPoint middleTop(device.center().x(), device.top());
        for (const QPoint &edge :
             {besideLeft, besideLeft + QPoint(1, 0), besideLeft + QPoint(device.width() - 1, 0),
              besideLeft + QPoint(device.width() - 2, 0), middleTop, middleTop + QPoint(0, 1),
              middleTop + QPoint(0, device.height() - 1), middleTop + QPoint(0, device.height() - 2)})
            QCOMPARE(picture.pixelColor(edge), border);
        QCOMPARE(picture.pixelColor(besideLeft + QPoint(2, 0)), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(besideLeft + QPoint(device.width() - 3, 0)), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(middleTop + QPoint(0, 2)), QColor(Qt::white));
        QCOMPARE(picture.pixelColor(middleTop + QPoint(0, device.height() - 3)), QColor(Qt::white));
    }
}

void HighDpiTest::iconAndLogoUseTheirDoubleSizeArtwork()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_COMPARE(window.windowIcon().availableSizes().size(), 2);
    // Asks for 32 logical pixels at ratio 2, which only the 64-pixel artwork can fill without
    // being enlarged.
    const QPixmap icon = window.windowIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(Pixels(icon), Pixels(":/icons/colourforge-64.xpm"));

    Press(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activeModalWidget());
    QWidget *about = QApplication::activeModalWidget();
    const QPixmap logo = Find<QLabel>(about, "Picture1")->pixmap();
    QCOMPARE(logo.devicePixelRatio(), 2.0);
    // Counted in device pixels: at ratio 2 the logo takes up 100 by 42 on the dialog.
    QCOMPARE(logo.size(), QSize(200, 84));
    QCOMPARE(Pixels(logo), Pixels(":/logo/tagfolio-logo@2x.xpm"));
    about->close();
}

QTEST_MAIN(HighDpiTest)
#include "highdpi_test.moc"
