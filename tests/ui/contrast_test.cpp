// The preview samples tell their contrast, live, in tool tip and accessible description.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QTextDocumentFragment>
#include <QToolTip>

#include <memory>

// Each test gets a window of its own from init, so colours entered in one test cannot reach the
// next. If no window opens, the QVERIFY in init keeps the test function from running on a null
// pointer.
class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_window = OpenMainWindow();
        QVERIFY(m_window);
    }
    void cleanup() { m_window.reset(); }

    void defaultsAreDescribed();
    void changesThroughTheBoxesUpdateEverySample();
    void aLinkFarFromTheTextSaysSo();
    void aBackgroundChangeAloneRedescribesEverySample();
    void theTipWrapsInsteadOfCoveringTheOtherSamples();
    void theTipShowsWhatMakeReadableWouldGive();

private:
    // The tip's text as it reads on screen.
    QString tip(const char *name)
    {
        // The tool tip holds markup. Passing it through a document fragment leaves the plain
        // words, so the expected strings need no tags or entities.
        return QTextDocumentFragment::fromHtml(Find<QLabel>(m_window.get(), name)->toolTip()).toPlainText();
    }
    // Only the red box is named. Green and blue go to whichever widget Tab reaches next, so this
    // relies on the tab order red, green, blue. Values are typed in decimal: 0x77 goes in as 119.
    // The last Tab matters too, as it leaves the blue box.
    void enterColour(const char *redBox, int red, int green, int blue)
    {
        FocusByTab(redBox);
        for (int value : {red, green, blue}) {
            QApplication::focusWidget()->setProperty("text", QString());
            Type(QString::number(value));
            Press(Qt::Key_Tab);
        }
    }

    std::unique_ptr<MainWindow> m_window;
};

void ContrastTest::defaultsAreDescribed()
{
    for (const char *name : {"lblExampleText", "lblExampleText2", "lblExampleText7"})
        QCOMPARE(tip(name), QStringLiteral("Body text on the background: 21.00:1, passes AA and AAA."));
    QCOMPARE(
        tip("lblExampleLink"),
        QStringLiteral("Link Text on the background: 8.59:1, passes AA and AAA. Against the body text: "
                       "2.44:1, under the 3:1 that tells a link apart by colour alone; the underline still "
                       "tells it apart."));
    // Ratios are cut, not rounded: red on white is 1.05 / 0.2626 = 3.998 and shows as 3.99. A
    // ratio just under a limit thus never reads as having reached it.
    QVERIFY(tip("lblExampleAlink").startsWith("Active Link on the background: 3.99:1, fails AA and AAA."));
    QVERIFY(tip("lblExampleVlink").startsWith("Visited Link on the background: 16.25:1, passes AA and AAA."));
    const QString description = Find<QLabel>(m_window.get(), "lblExampleLink")->accessibleDescription();
    QVERIFY(description.startsWith(tip("lblExampleLink")));
    // The accessible description opens with the tip's words and must go on after them, so the two
    // are not interchangeable.
    QVERIFY(description.size() > tip("lblExampleLink").size());
}

void ContrastTest::changesThroughTheBoxesUpdateEverySample()
{
    // Two neighbouring greys stand on either side of the 4.5:1 that AA asks for: #777777 gives
    // 4.478 on white, #767676 gives 4.542.
    enterColour("txtTEXTRed", 0x77, 0x77, 0x77);
    QCOMPARE(Find<QLabel>(m_window.get(), "lblTEXT1")->text(), QStringLiteral("777777"));
    QCOMPARE(tip("lblExampleText5"),
             QStringLiteral("Body text on the background: 4.47:1, fails AA and AAA."));
    enterColour("txtTEXTRed", 0x76, 0x76, 0x76);
    QCOMPARE(tip("lblExampleText5"),
             QStringLiteral("Body text on the background: 4.54:1, passes AA, fails AAA."));
    QVERIFY(tip("lblExampleLink").contains("Against the body text: 1.89:1, under the 3:1"));
}

void ContrastTest::aLinkFarFromTheTextSaysSo()
{
    // White on black swaps the two ratios the link has by default: 2.44 is now against the
    // background and 8.59 against the text.
    enterColour("txtBGRed", 0, 0, 0);
    enterColour("txtTEXTRed", 255, 255, 255);
    QCOMPARE(tip("lblExampleText"),
             QStringLiteral("Body text on the background: 21.00:1, passes AA and AAA."));
    QCOMPARE(
        tip("lblExampleLink"),
        QStringLiteral("Link Text on the background: 2.44:1, fails AA and AAA. Against the body text: "
                       "8.59:1, enough to tell the link apart by colour alone (3:1); it is underlined as "
                       "well."));
}

void ContrastTest::aBackgroundChangeAloneRedescribesEverySample()
{
    enterColour("txtBGRed", 0, 0, 0);
    QCOMPARE(Find<QLabel>(m_window.get(), "lblBGCOLOR1")->text(), QStringLiteral("000000"));
    // The text is still black, which the new background now equals; hence the 1.00:1 below.
    QCOMPARE(Find<QLabel>(m_window.get(), "lblTEXT1")->text(), QStringLiteral("000000"));
    for (const char *name : {"lblExampleText", "lblExampleText4", "lblExampleText7"})
        QCOMPARE(tip(name), QStringLiteral("Body text on the background: 1.00:1, fails AA and AAA."));
    QVERIFY(tip("lblExampleLink").startsWith("Link Text on the background: 2.44:1, fails AA and AAA."));
    QVERIFY(
        tip("lblExampleAlink").startsWith("Active Link on the background: 5.25:1, passes AA, fails AAA."));
    QVERIFY(tip("lblExampleVlink").startsWith("Visited Link on the background: 1.29:1, fails AA and AAA."));
    const QString description = Find<QLabel>(m_window.get(), "lblExampleVlink")->accessibleDescription();
    QVERIFY(description.startsWith(tip("lblExampleVlink")));
}

// Shown as a pointer resting on the sample shows it.
void ContrastTest::theTipWrapsInsteadOfCoveringTheOtherSamples()
{
    auto *link = Find<QLabel>(m_window.get(), "lblExampleLink");
    const QPoint centre = link->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, link->mapToGlobal(centre));
    QApplication::sendEvent(link, &rest);
    QWidget *shown = nullptr;
    // The tip may appear only after a delay, so the search is repeated until it finds one, and the
    // assignment keeps that widget for the checks below. QTipLabel is private to Qt, so it can be
    // recognised only by its class name.
    QTRY_VERIFY((shown = [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                return widget;
        return static_cast<QWidget *>(nullptr);
    }()));
    const QFontMetrics metrics(shown->font());
    const int oneLine = metrics.horizontalAdvance(tip("lblExampleLink"));
    // A precondition of the test: on a narrow screen even a tip that never wraps by itself would
    // be broken into lines, and the width check would prove nothing.
    QVERIFY2(shown->screen()->geometry().width() > 2 * oneLine, "a screen this narrow wraps every tip");
    QVERIFY2(shown->width() < oneLine / 2,
             qPrintable(QStringLiteral("%1 px wide for %2 px of text").arg(shown->width()).arg(oneLine)));
    // Follows from the width: 900 pixels of text in fewer than 450 cannot fit on two lines.
    QVERIFY(shown->height() >= 3 * metrics.lineSpacing());
}

// The test defined below this point runs like the others, because its slot is declared in the
// class.
QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"

void ContrastTest::theTipShowsWhatMakeReadableWouldGive()
{
    auto *activeLink = Find<QLabel>(m_window.get(), "lblExampleAlink");
    const QPoint centre = activeLink->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, activeLink->mapToGlobal(centre));
    QApplication::sendEvent(activeLink, &rest);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    // The shown tip carries more than the label's own toolTip, so only its beginning is compared.
    QVERIFY2(shown.startsWith(tip("lblExampleAlink")), qPrintable(shown));
    // Red on white reaches 4.5:1 one step darker in lightness: #EE0000.
    QVERIFY2(shown.contains("Make readable (AA): #EE0000"), qPrintable(shown));
    QVERIFY2(shown.contains("Make readable (AAA): no colour of this hue reads here"), qPrintable(shown));
    // Read from the markup itself, since the plain text above has lost the styles.
    QVERIFY(QToolTip::text().contains("background-color: #ee0000"));
    // The tip belongs to the application rather than to this window, so it is put away here.
    QToolTip::hideText();
}
