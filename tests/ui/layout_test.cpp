// The layout's invariants, written down here from the form's description and not read from
// the table that builds the window: a control the table moves by a pixel breaks one of them.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QGroupBox>

#include <memory>

namespace {

// At 96 pixels per inch a pixel is 15 twips.
constexpr int Px(int twips)
{
    // Integer division drops a remainder, so only multiples of 15 convert exactly, as 8055 does to
    // 537. A value that is not one would hide an error of less than a pixel.
    return twips / 15;
}

} // namespace

// Every test gets a new window and measures it in the form's twips, turned into pixels by Px().
// Positions are relative to the parent widget, so the checks of a control's parent are part of
// what its coordinates mean.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_window = OpenMainWindow();
        QVERIFY(m_window);
    }
    void cleanup() { m_window.reset(); }

    void clientAreaIs8055By4800Twips();
    void rowControlsStandOnTheirRowTop_data();
    void rowControlsStandOnTheirRowTop();
    void rowCaptionsEndAt2055AndStand120Lower_data();
    void rowCaptionsEndAt2055AndStand120Lower();
    void everyComponentBoxIs495By375AtLeft120();
    void framesStandSideBySideWithoutOverlap();
    void commandButtonsStandInAColumnBelowTheFrames();
    void previewLabelsCoverThePanelWithoutGaps();

private:
    QWidget *find(const QString &name) { return Find<QWidget>(m_window.get(), qPrintable(name)); }

    std::unique_ptr<MainWindow> m_window;
};

void LayoutTest::clientAreaIs8055By4800Twips()
{
    QWidget *client = find("client");
    QCOMPARE(client->size(), QSize(Px(8055), Px(4800)));
    // The client's lower left corner must be the window's lower left corner. Whatever the window
    // holds besides the client area therefore lies above it, and the width check below rules out
    // anything at the sides.
    QCOMPARE(client->mapTo(m_window.get(), QPoint(0, 0)) + QPoint(0, client->height()),
             QPoint(0, m_window->height()));
    QCOMPARE(m_window->width(), Px(8055));
}

void LayoutTest::rowControlsStandOnTheirRowTop_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<QStringList>("controls");
    // Code label (in frameATT), red, green and blue box (in their frames), name list (in Frame1).
    QTest::newRow("BGCOLOR row at 240")
        << 240 << QStringList{"lblBGCOLOR1", "txtBGRed", "txtBGGreen", "txtBGBlue", "NSCOLORSCombo"};
    QTest::newRow("TEXT row at 720") << 720
                                     << QStringList{"lblTEXT1", "txtTEXTRed", "txtTEXTGreen", "txtTEXTBlue",
                                                    "NSTEXTCOLORSCombo"};
    QTest::newRow("LINK row at 1200")
        << 1200 << QStringList{"lblLINK1", "txtLINKRed", "txtLINKGreen", "txtLINKBlue", "NSLINKCOLORSCombo"};
    QTest::newRow("ALINK row at 1680")
        << 1680
        << QStringList{"lblALINK1", "txtALINKRed", "txtALINKGreen", "txtALINKBlue", "NSALINKCOLORSCombo"};
    QTest::newRow("VLINK row at 2160")
        << 2160
        << QStringList{"lblVLINK1", "txtVLINKRed", "txtVLINKGreen", "txtVLINKBlue", "NSVLINKCOLORSCombo"};
}

void LayoutTest::rowControlsStandOnTheirRowTop()
{
    QFETCH(int, top);
    QFETCH(QStringList, controls);
    // Runs parallel to the control lists of the data rows: the control at index 2, the green box,
    // must have frameGreen as its parent. A data row in another order would fail here.
    const QStringList frames{"frameATT", "frameRed", "frameGreen", "frameBlue", "Frame1"};
    for (qsizetype column = 0; column < controls.size(); ++column) {
        QWidget *control = find(controls[column]);
        QCOMPARE(control->parentWidget()->objectName(), frames[column]);
        // Measured within each frame. The five frames all start at the client's top, as another
        // test checks, so equal values here mean one straight row on screen.
        QCOMPARE(control->y(), Px(top));
    }
    // The code label and the list: their place and size in the frame.
    QCOMPARE(find(controls.first())->geometry(), QRect(Px(2160), Px(top), Px(735), Px(375)));
    QCOMPARE(find(controls.last())->geometry(), QRect(Px(120), Px(top), Px(1815), Px(315)));
}

void LayoutTest::rowCaptionsEndAt2055AndStand120Lower_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rowTop");
    QTest::newRow("lblBGCOLOR below the BGCOLOR row top") << "lblBGCOLOR" << 240;
    QTest::newRow("lblTEXT(0) below the TEXT row top") << "lblTEXT(0)" << 720;
    QTest::newRow("lblLINK below the LINK row top") << "lblLINK" << 1200;
    QTest::newRow("lblALINK below the ALINK row top") << "lblALINK" << 1680;
    QTest::newRow("lblVLINK below the VLINK row top") << "lblVLINK" << 2160;
}

void LayoutTest::rowCaptionsEndAt2055AndStand120Lower()
{
    QFETCH(QString, caption);
    QFETCH(int, rowTop);
    QWidget *label = find(caption);
    QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("frameATT"));
    // The right edge is fixed and the width left open. It falls at pixel 137, 7 pixels before the
    // code label at 144. The sum is used because QRect::right() would give one less.
    QCOMPARE(label->x() + label->width(), Px(2055));
    // For the row at 240 the caption starts at 360 twips, pixel 24, and is 17 high. It ends at 41,
    // level with the bottom of the code label, which starts at 16 and is 25 high.
    QCOMPARE(label->y(), Px(rowTop + 120));
    QCOMPARE(label->height(), Px(255));
}

void LayoutTest::everyComponentBoxIs495By375AtLeft120()
{
    int boxes = 0;
    for (const char *frame : {"frameRed", "frameGreen", "frameBlue"})
        for (auto *box : find(frame)->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
            QCOMPARE(box->size(), QSize(Px(495), Px(375)));
            QCOMPARE(box->x(), Px(120));
            ++boxes;
        }
    // Three frames with five rows each. Without this count the loop would also pass if it found no
    // boxes or too few.
    QCOMPARE(boxes, 15);
}

void LayoutTest::framesStandSideBySideWithoutOverlap()
{
    QWidget *client = find("client");
    const QStringList leftToRight{"frameATT", "frameRed", "frameGreen", "frameBlue", "Frame1"};
    // The right edge of the frame before, carried from step to step. The names must therefore be
    // listed from left to right; gaps are allowed, overlaps are not.
    int rightOfPrevious = 0;
    for (const QString &name : leftToRight) {
        auto *frame = qobject_cast<QGroupBox *>(find(name));
        QVERIFY2(frame, qPrintable(name));
        QCOMPARE(frame->parentWidget(), client);
        QCOMPARE(frame->y(), 0);
        QCOMPARE(frame->height(), Px(2655));
        QVERIFY2(frame->x() >= rightOfPrevious, qPrintable(name));
        rightOfPrevious = frame->x() + frame->width();
    }
    QVERIFY(rightOfPrevious <= client->width());
    // The three component frames are alike, 105 twips apart.
    for (const char *name : {"frameRed", "frameGreen", "frameBlue"})
        QCOMPARE(find(name)->width(), Px(735));
    // In pixels, each frame is 49 wide and followed by a gap of 7, so the next one starts 56
    // further right.
    QCOMPARE(find("frameGreen")->x() - (find("frameRed")->x() + Px(735)), Px(105));
    QCOMPARE(find("frameBlue")->x() - (find("frameGreen")->x() + Px(735)), Px(105));
}

void LayoutTest::commandButtonsStandInAColumnBelowTheFrames()
{
    QWidget *client = find("client");
    // Tops in twips. The frames end at pixel 177 and the first button starts at 184; each button
    // is 33 high, which leaves 7 pixels before the second and 15 before the third.
    const std::pair<const char *, int> buttons[] = {
        {"cmdCopy", 2760}, {"cmdDefault", 3360}, {"cmdQuit", 4080}};
    for (const auto &[name, top] : buttons) {
        QWidget *button = find(name);
        QCOMPARE(button->parentWidget(), client);
        QCOMPARE(button->geometry(), QRect(Px(480), Px(top), Px(1335), Px(495)));
        QVERIFY(button->y() >= find("frameATT")->height());
    }
}

void LayoutTest::previewLabelsCoverThePanelWithoutGaps()
{
    const QRect panel(QPoint(Px(2280), Px(2760)), QPoint(Px(5775) - 1, Px(4575) - 1));
    const QStringList rows[] = {{"lblExampleText"},
                                {"lblExampleText2", "lblExampleLink", "lblExampleText3"},
                                {"lblExampleText4", "lblExampleAlink", "lblExampleText5"},
                                {"lblExampleText6", "lblExampleVlink", "lblExampleText7"}};
    // One top for each entry of rows, in the same order; the loop below uses one index for both.
    const int rowTops[] = {2760, 3240, 3720, 4200};
    QRegion covered;
    for (int row = 0; row < 4; ++row) {
        int rightOfPrevious = Px(2280);
        for (const QString &name : rows[row]) {
            QWidget *label = find(name);
            QCOMPARE(label->parentWidget(), find("client"));
            QVERIFY2(panel.contains(label->geometry()), qPrintable(name));
            QCOMPARE(label->y(), Px(rowTops[row]));
            // Neighbours meet exactly or overlap by one pixel.
            QVERIFY2(label->x() == rightOfPrevious || label->x() == rightOfPrevious - 1, qPrintable(name));
            // The first column after this label, where the next may start. Starting one pixel
            // earlier is accepted too, so that adjoining labels can share a column.
            rightOfPrevious = label->x() + label->width();
            covered += label->geometry();
        }
        // The last label of the row must end exactly at the panel's right edge, pixel 385.
        QCOMPARE(rightOfPrevious, Px(5775));
    }
    // What is left of the panel after taking away all labels must be empty. This also finds gaps
    // between the rows, which the checks along each row cannot see.
    QCOMPARE(QRegion(panel) - covered, QRegion());
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
