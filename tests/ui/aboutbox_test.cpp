/*
 * Tests the about box as a user meets it: opened from the main window with Alt+A, driven by key
 * presses and clicks, and observed through the active modal widget and the name of the focused
 * control. Every test starts with a fresh main window and an open box, which init provides and
 * cleanup removes. Tests that need a second box close the first, activate the main window again
 * and repeat the shortcut.
 */
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QScopeGuard>
#include <QScreen>

#include <memory>

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The box is picked up as the
    // active modal widget, and keys are sent only once its window is active.
    void init()
    {
        m_window = OpenMainWindow();
        QVERIFY(m_window);
        Press(Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activeModalWidget());
        m_about = QApplication::activeModalWidget();
        QVERIFY(QTest::qWaitForWindowActive(m_about));
    }
    // A test may end with the box open or closed. In the second case there is no modal widget, and
    // deleting null does nothing.
    void cleanup()
    {
        delete QApplication::activeModalWidget();
        m_window.reset();
    }

    void opensModalCentredWithTheFocusOnOk();
    void showsItsTextsAndLogo();
    void closesWith_data();
    void closesWith();
    void enterOnTheLogoDoesNothing();
    void escapeOnTheLogoCloses();
    void okHasTheFocusAgainAfterARestore();
    void theMainWindowTakesNoInputWhileItIsOpen();
    void opensCentredAgainAfterClosing();
    void keepsItsFontWhenTheApplicationFontChanges();

private:
    std::unique_ptr<MainWindow> m_window;
    // Not owned here. The box is destroyed when it closes, so this pointer dangles from then on;
    // tests that close it watch a QPointer or fetch the new box.
    QWidget *m_about = nullptr;
};

void AboutBoxTest::opensModalCentredWithTheFocusOnOk()
{
    QCOMPARE(m_about->windowTitle(), QStringLiteral("About the Colour Forge v1.0"));
    QCOMPARE(m_about->windowModality(), Qt::ApplicationModal);
    QCOMPARE(m_about->size(), QSize(282, 182));
    QCOMPARE(m_about->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(FocusName(), QStringLiteral("cmdOK"));
    // The box centres on its screen, not on the main window. One pixel of slack covers the
    // rounding of whole-number centres.
    const QRect screen = m_about->screen()->geometry();
    QVERIFY(qAbs(m_about->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(m_about->frameGeometry().center().y() - screen.center().y()) <= 1);
    const Qt::WindowFlags flags = m_about->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)));
}

void AboutBoxTest::showsItsTextsAndLogo()
{
    QCOMPARE(Find<QLabel>(m_about, "Label1")->text(), QStringLiteral("The Colour"));
    QCOMPARE(Find<QLabel>(m_about, "Label5")->text(), QStringLiteral("Forge v1.0"));
    QCOMPARE(Find<QLabel>(m_about, "Label2")->text(),
             QStringLiteral("Developed for use with the Tagfolio only"));
    QVERIFY(Find<QLabel>(m_about, "Label1")->font().bold());
    QCOMPARE(Find<QLabel>(m_about, "Label2")->geometry(), QRect(16, 72, 257, 17));
    const QPixmap logo = Find<QLabel>(m_about, "Picture1")->pixmap();
    // Compared in device-independent units, since at a scale of 2 the pixmap may hold 200 by 84
    // pixels.
    QCOMPARE(logo.deviceIndependentSize().toSize(), QSize(100, 42));
    // The logo's corner has the same grey as the box's background, so no edge shows.
    QCOMPARE(logo.toImage().pixelColor(0, 0), QColor(192, 192, 192));
}

// A key of 0 marks the row that closes the window directly instead of pressing a key.
void AboutBoxTest::closesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Alt+O") << int(Qt::Key_O) << int(Qt::AltModifier);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("close button") << 0 << 0;
}

void AboutBoxTest::closesWith()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Becomes null when the box is destroyed, so the wait below proves deletion and not just
    // hiding.
    QPointer<QWidget> about = m_about;
    if (key)
        Press(key, Qt::KeyboardModifiers(modifiers));
    else
        about->close();
    QTRY_VERIFY(!about);
    QVERIFY(!QApplication::activeModalWidget());
}

void AboutBoxTest::escapeOnTheLogoCloses()
{
    QPointer<QWidget> about = m_about;
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Picture1"));
    Press(Qt::Key_Escape);
    QTRY_VERIFY(!about);
}

// Puts the focus on the logo first; otherwise a box that merely kept its focus would pass too.
void AboutBoxTest::okHasTheFocusAgainAfterARestore()
{
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Picture1"));
    m_about->setWindowState(Qt::WindowMinimized);
    // Waits for the minimised state, so that the restore is a real change of state.
    QTRY_VERIFY(m_about->isMinimized());
    m_about->setWindowState(Qt::WindowNoState);
    m_about->activateWindow();
    QTRY_COMPARE(FocusName(), QStringLiteral("cmdOK"));
}

void AboutBoxTest::enterOnTheLogoDoesNothing()
{
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Picture1"));
    Press(Qt::Key_Return);
    QVERIFY(m_about->isVisible());
    // The second Tab shows that the box still takes keys, and that the focus goes from the logo
    // back to OK.
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("cmdOK"));
}

void AboutBoxTest::theMainWindowTakesNoInputWhileItIsOpen()
{
    // Clicks that come from the window system, as a user's do.
    QGuiApplication::clipboard()->setText("untouched");
    for (const char *name : {"cmdCopy", "cmdQuit", "txtLINKRed"}) {
        QWidget *control = Find<QWidget>(m_window.get(), name);
        // The click goes to the window rather than the control, so the position must be in window
        // coordinates.
        const QPoint inWindow = control->mapTo(m_window.get(), control->rect().center());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, inWindow);
    }
    // Whatever the clicks could have queued runs now, so that the checks below see it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The three checks would reveal a changed clipboard, a closed box and a moved focus.
    QCOMPARE(ClipboardText(), QStringLiteral("untouched"));
    QVERIFY(m_about->isVisible());
    QCOMPARE(FocusName(), QStringLiteral("cmdOK"));
}

void AboutBoxTest::opensCentredAgainAfterClosing()
{
    // Both windows are moved off first, so a box that reopened at its last place or over the main
    // window would fail.
    m_about->move(0, 0);
    Press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    m_window->move(5, 5);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    Press(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activeModalWidget());
    QWidget *again = QApplication::activeModalWidget();
    const QRect screen = again->screen()->geometry();
    QVERIFY(qAbs(again->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(again->frameGeometry().center().y() - screen.center().y()) <= 1);
}

// A platform theme (qt6ct) may replace the application's font after start-up.
void AboutBoxTest::keepsItsFontWhenTheApplicationFontChanges()
{
    // The box from init was built with the old font, so it is closed and a new one opened after
    // the change.
    Press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    const QFont original = QApplication::font();
    QFont wide(QStringLiteral("Liberation Sans"));
    wide.setPointSize(11);
    QApplication::setFont(wide);
    // A failing QVERIFY returns early, and the font belongs to the whole application: without the
    // guard, later tests would run with the wide one.
    const auto restore = qScopeGuard([&original] { QApplication::setFont(original); });
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    Press(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activeModalWidget());
    QWidget *about = QApplication::activeModalWidget();
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
        const QLabel *label = Find<QLabel>(about, name);
        // Measures the text as a single line; a label that took on the wider font could outgrow
        // its width. The label's name is the failure message.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
    }
}

QTEST_MAIN(AboutBoxTest)
#include "aboutbox_test.moc"
