// Every text of the window reads on its field, whatever the desktop's palette, and every
// preview sample shows its whole text at the scale the test runs at.
#include "controlfont.h"
#include "mainwindow.h"
#include "readablecolours.h"
#include "uitesthelpers.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QStyleFactory>

#include <memory>

namespace {

// setColor() without a group sets the active, inactive and disabled colours alike, so disabled
// controls turn dark too. Roles not named here keep their defaults.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(255, 255, 255));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, QColor(255, 255, 255));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(255, 255, 255));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    return dark;
}

// One text on one field, with the least contrast it must have; `what` names the control in a
// failure message.
struct Reading {
    QString what;
    QColor text;
    QColor field;
    // Captions have two limits. The dark palette's window, 53 in each component, has a lightness
    // of 53, below 128, so its captions need TextContrast; on a window of 128 or lighter
    // CaptionContrast is enough.
    double minimum;
};

// What each control that shows text puts on screen, and on what. The preview's colours
// are the user's own and are left out.
QList<Reading> ReadingsOf(QWidget *window)
{
    QList<Reading> readings;
    // The search goes down through all levels, so line edits inside other controls are found too;
    // one without a name goes under its parent's. A label that does not fill its own background is
    // measured against its parent's window colour, which is what shows behind it. Widgets of other
    // kinds give no reading.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // The colours are read from the palettes, not from drawn pixels.
        const QPalette &palette = widget->palette();
        const QString name = widget->objectName();
        if (name.startsWith(QLatin1String("lblExample")))
            continue;
        // On a dark desktop the captions read as text does.
        if (qobject_cast<QGroupBox *>(widget))
            readings.append(
                {name, palette.color(QPalette::WindowText), palette.color(QPalette::Window),
                 palette.color(QPalette::Window).lightness() < 128 ? TextContrast : CaptionContrast});
        else if (qobject_cast<QLineEdit *>(widget))
            readings.append({name.isEmpty() ? widget->parentWidget()->objectName() : name,
                             palette.color(QPalette::Text), palette.color(QPalette::Base), TextContrast});
        else if (auto *label = qobject_cast<QLabel *>(widget))
            readings.append({name, palette.color(QPalette::WindowText),
                             label->autoFillBackground()
                                 ? palette.color(QPalette::Window)
                                 : label->parentWidget()->palette().color(QPalette::Window),
                             TextContrast});
        else if (qobject_cast<QPushButton *>(widget))
            readings.append(
                {name, palette.color(QPalette::ButtonText), palette.color(QPalette::Button), TextContrast});
    }
    return readings;
}

} // namespace

// Each test opens a window of its own and reads palettes, fonts and sizes from its widgets by
// object name. The tests for a dark desktop set the application's palette before the window opens,
// except for the row that switches it afterwards.
class ReadabilityTest : public QObject {
    Q_OBJECT

private slots:
    // The palette belongs to the whole application, so a dark one would stay for the next test.
    // cleanup() also runs after a test that failed.
    void cleanup() { QApplication::setPalette(m_light); }

    void everyTextReads_data();
    void everyTextReads();
    void theLightPaletteKeepsTheLayoutsColours();
    void frameCaptionsKeepTheirHue();
    void aboutBoxReadsOnADarkDesktop();
    void boxesAndListsLookAlikeOnADarkDesktop();
    void captionsFitInAWiderFace();
    void everySampleShowsItsWholeTextWithRoomAfterIt();
    void samplesAreInTheFaceGivenForTimesNewRoman();

private:
    // Taken when the test object is made, before any test changes the palette. It is the desktop's
    // palette at start and serves as the light one.
    QPalette m_light = QApplication::palette();
};

void ReadabilityTest::everyTextReads_data()
{
    QTest::addColumn<QPalette>("palette");
    // A window can meet the dark palette in two ways, while it is built or as a change while it is
    // open, and its colours have to be right in both.
    QTest::addColumn<bool>("switchedWhileOpen");
    QTest::newRow("light palette") << m_light << false;
    QTest::newRow("dark palette at start") << DarkPalette() << false;
    QTest::newRow("dark palette after start") << DarkPalette() << true;
}

void ReadabilityTest::everyTextReads()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, switchedWhileOpen);
    // Set before the window exists, so that it is built with this palette.
    if (!switchedWhileOpen)
        QApplication::setPalette(palette);
    auto window = OpenMainWindow();
    QVERIFY(window);
    if (switchedWhileOpen)
        QApplication::setPalette(palette);

    const QList<Reading> readings = ReadingsOf(window.get());
    // With no readings the loop below would pass without checking anything; the count also notices
    // controls that drop out of the search.
    QVERIFY(readings.size() >= 38);
    for (const Reading &reading : readings) {
        const double contrast = ContrastOf(reading.text, reading.field);
        // The message gives control, text colour, field colour and the contrast with two decimals,
        // enough to find the pair without running the test again.
        QVERIFY2(contrast >= reading.minimum,
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                .arg(reading.what, reading.text.name(), reading.field.name())
                                .arg(contrast, 0, 'f', 2)));
    }
}

void ReadabilityTest::theLightPaletteKeepsTheLayoutsColours()
{
    auto window = OpenMainWindow();
    QVERIFY(window);
    // Some controls have colours fixed by the layout and others follow the desktop. The first are
    // compared with constants, the second with this palette, so the test does not depend on the
    // desktop's exact shades.
    const QPalette &system = QApplication::palette();
    auto colour = [&](const char *name, QPalette::ColorRole role) {
        return Find<QWidget>(window.get(), name)->palette().color(role);
    };
    QCOMPARE(colour("lblTEXT1", QPalette::Window), QColor(Qt::white));
    QCOMPARE(colour("lblTEXT1", QPalette::WindowText), system.color(QPalette::WindowText));
    QCOMPARE(colour("txtTEXTGreen", QPalette::Base), QColor(Qt::white));
    QCOMPARE(colour("txtTEXTGreen", QPalette::Text), system.color(QPalette::Text));
    QCOMPARE(colour("txtBGRed", QPalette::Base), system.color(QPalette::Base));
    QCOMPARE(colour("txtALINKRed", QPalette::Text), QColor(8, 0, 0));
    QCOMPARE(colour("NSCOLORSCombo", QPalette::Text), QColor(Qt::black));
    QCOMPARE(colour("NSCOLORSCombo", QPalette::Base), system.color(QPalette::Base));
    QCOMPARE(colour("frameRed", QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(colour("frameGreen", QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(colour("frameBlue", QPalette::WindowText), QColor(0, 0, 255));
}

void ReadabilityTest::frameCaptionsKeepTheirHue()
{
    QApplication::setPalette(DarkPalette());
    auto window = OpenMainWindow();
    QVERIFY(window);
    // Hues in degrees on the colour circle. The shade may change to be readable on dark, but the
    // hue may move by 10 at most.
    const struct {
        const char *frame;
        int hue;
    } captions[] = {{"frameRed", 0}, {"frameGreen", 120}, {"frameBlue", 240}};
    for (const auto &caption : captions) {
        const QColor colour =
            Find<QWidget>(window.get(), caption.frame)->palette().color(QPalette::WindowText);
        // A grey has the hue -1, which is only 1 away from red's 0 and would pass here. The
        // saturation check below rules it out; its limit of 64 out of 255 still admits a light
        // blue such as (191, 191, 255).
        QVERIFY2(qAbs(colour.hue() - caption.hue) <= 10, caption.frame);
        // Read as text on a dark window, blue can only be a light blue.
        QVERIFY2(colour.hsvSaturation() >= 64, caption.frame);
    }
}

void ReadabilityTest::aboutBoxReadsOnADarkDesktop()
{
    QApplication::setPalette(DarkPalette());
    auto window = OpenMainWindow();
    QVERIFY(window);
    Press(Qt::Key_A, Qt::AltModifier);
    // The box may take a moment to appear, and until then there is no modal widget to read.
    QTRY_VERIFY(QApplication::activeModalWidget());
    QWidget *about = QApplication::activeModalWidget();
    const QList<Reading> readings = ReadingsOf(about);
    // Guards against a box whose texts were not found, which would pass the loop unchecked.
    QVERIFY(readings.size() >= 5);
    for (const Reading &reading : readings)
        QVERIFY2(ContrastOf(reading.text, reading.field) >= reading.minimum, qPrintable(reading.what));
    // An open modal box would keep input from the windows of later tests.
    about->close();
}

void ReadabilityTest::boxesAndListsLookAlikeOnADarkDesktop()
{
    QApplication::setPalette(DarkPalette());
    auto window = OpenMainWindow();
    QVERIFY(window);
    const QColor field = QApplication::palette().color(QPalette::Base);
    int fields = 0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (!name.startsWith(QLatin1String("txt")) && !name.startsWith(QLatin1String("NS")))
            continue;
        // Asks for the very same colour, which is more than everyTextReads does: two different
        // dark fields could both be readable.
        QVERIFY2(widget->palette().color(QPalette::Base) == field, qPrintable(name));
        ++fields;
    }
    // Five rows with three boxes and one name list each: 5 * 3 + 5 = 20.
    QCOMPARE(fields, 20);
}

void ReadabilityTest::captionsFitInAWiderFace()
{
    auto window = OpenMainWindow();
    QVERIFY(window);
    for (const char *name : {"lblBGCOLOR", "lblTEXT(0)", "lblLINK", "lblALINK", "lblVLINK"}) {
        // contentsRect() leaves out the frame and margins, so this is the width the text really
        // has.
        const auto *label = Find<QLabel>(window.get(), name);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 name);
    }
    // A face wider than the layout's, as DejaVu Sans is, shrinks to its place.
    QLabel wide(QStringLiteral("Background (BGCOLOR) : "));
    // A fixed size in pixels, so the outcome does not hang on the screen's resolution. At 14
    // pixels the long caption needs more than the 100 given below, and the short one less.
    QFont font = ControlFont();
    font.setPixelSize(14);
    wide.setFont(font);
    wide.setGeometry(0, 0, 100, 20);
    // Font and size must be set before this call, as the fit depends on both.
    FitCaptionToWidth(&wide);
    // QFontInfo tells the size of the font really used, not the one asked for.
    QVERIFY(QFontInfo(wide.font()).pixelSize() < 14);
    QVERIFY(QFontMetrics(wide.font()).horizontalAdvance(wide.text()) <= wide.contentsRect().width());
    QLabel fits(QStringLiteral("Text : "));
    fits.setFont(font);
    fits.setGeometry(0, 0, 100, 20);
    // The counterpart: a caption that already fits keeps its 14 pixels.
    FitCaptionToWidth(&fits);
    QCOMPARE(QFontInfo(fits.font()).pixelSize(), 14);
}

void ReadabilityTest::everySampleShowsItsWholeTextWithRoomAfterIt()
{
    auto window = OpenMainWindow();
    QVERIFY(window);
    QList<QLabel *> samples;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("lblExample")))
            samples.append(label);
    QCOMPARE(samples.size(), 10);
    // All samples must share one size, so the first stands for the rest; the loop below checks
    // that they agree.
    const QFont font = samples.first()->font();
    QFont twelvePoints = font;
    // The upper limit is given in points and turned into pixels for the screen in use: at 96 dots
    // per inch, 12 points are 12 * 96 / 72 = 16 pixels.
    twelvePoints.setPointSizeF(12);
    const int largestPixels = QFontInfo(twelvePoints).pixelSize();
    const int pixels = QFontInfo(font).pixelSize();
    QVERIFY(pixels <= largestPixels);
    QFont larger = font;
    // A trial size one pixel up, to show that the chosen one is the largest possible and not
    // merely small enough.
    larger.setPixelSize(pixels + 1);
    // At the limit this starts false and the size counts as largest. With a limit of 16 and a size
    // of 14, it starts true and stays so only if every sample would fit at 15 as well.
    bool largerFitsAll = pixels < largestPixels;
    for (QLabel *label : samples) {
        QCOMPARE(QFontInfo(label->font()).pixelSize(), pixels);
        // Measured in fractions of a pixel, with 2 pixels kept free after the text: 97.5 fits into
        // a label of 100, 98.5 does not.
        const qreal width = QFontMetricsF(label->font()).horizontalAdvance(label->text());
        QVERIFY2(width + 2 <= label->width(), qPrintable(QStringLiteral("%1: %2 px of text in %3 px")
                                                             .arg(label->text())
                                                             .arg(width)
                                                             .arg(label->width())));
        largerFitsAll =
            largerFitsAll && QFontMetricsF(larger).horizontalAdvance(label->text()) + 2 <= label->width();
    }
    // One sample that would not fit at the larger size is enough: the tightest one decides for
    // all.
    QVERIFY2(!largerFitsAll, "a larger size would fit too");

    // The frame's top line is painted over the first line's samples: their text starts below it.
    const QWidget *lines = window->findChild<QWidget *>(QStringLiteral("previewFrameLines"));
    QVERIFY(lines);
    // A label either starts more than 4 pixels below the top of the lines or keeps its text that
    // far down by its own margin. With the lines at 10, a label at 15 passes as it is, while one
    // at 12 needs its contents to start at least 2 pixels down. Both positions count from the
    // parent, so labels and lines have to share one.
    for (QLabel *label : samples) {
        const int textTop = label->y() + label->contentsRect().top();
        QVERIFY2(label->y() > lines->y() + 4 || textTop >= lines->y() + 4, qPrintable(label->objectName()));
    }
}

void ReadabilityTest::samplesAreInTheFaceGivenForTimesNewRoman()
{
    auto window = OpenMainWindow();
    QVERIFY(window);
    // Where the face is not installed the system gives another in its place. The samples are
    // compared with that one, so the test does not need the face itself.
    const QString given = QFontInfo(QFont(QStringLiteral("Times New Roman"))).family();
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("lblExample")))
            QCOMPARE(QFontInfo(label->font()).family(), given);
}

QTEST_MAIN(ReadabilityTest)
#include "readability_test.moc"
