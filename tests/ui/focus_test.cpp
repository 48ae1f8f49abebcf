// When typed values and picked names take effect: only when the focus moves from their
// control to another control of the window.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QAbstractItemView>
#include <QMenuBar>
#include <QWhatsThis>

#include <memory>

// Each test starts with the focus in txtTEXTRed and 200 typed there but not yet entered. The code
// label of TEXT tells the two states apart: it reads 000000 while the value is pending and C80000
// once it is entered, 200 being C8 in hexadecimal.
class FocusTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_window = OpenMainWindow();
        QVERIFY(m_window);
        FocusByTab("txtTEXTRed");
        Type("200");
    }
    void cleanup()
    {
        // A failed check returns from its test at once and can leave a dialog open, which would
        // block input to the next test's window.
        if (QWidget *modal = QApplication::activeModalWidget())
            delete modal;
        m_window.reset();
    }

    void leavingEntersTheValue_data();
    void leavingEntersTheValue();
    void accessKeyEntersTheValueBeforeCopying();
    void resetDefaultsByAccessKeyEntersTheBoxFirst();
    void typingAloneEntersNothing();
    void deactivatingAndReactivatingTheWindowEntersNothing();
    void theAboutBoxEntersNothingAndGivesTheFocusBack();
    void theMenuBarEntersNothing();
    void whatsThisShowsTheTopicWithoutMovingTheFocus();
    void pickingInAListPopupAppliesOnlyWhenTheListIsLeft();

private:
    template <typename Control> Control *find(const char *name)
    {
        return Find<Control>(m_window.get(), name);
    }
    QString textCode() { return find<QLabel>("lblTEXT1")->text(); }

    std::unique_ptr<MainWindow> m_window;
};

void FocusTest::leavingEntersTheValue_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Tab") << "tab";
    QTest::newRow("Shift+Tab") << "backtab";
    QTest::newRow("click on another box") << "click box";
    QTest::newRow("click on a name list") << "click list";
}

void FocusTest::leavingEntersTheValue()
{
    QFETCH(QString, how);
    if (how == "tab")
        Press(Qt::Key_Tab);
    else if (how == "backtab")
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    else if (how == "click box")
        QTest::mouseClick(find<QLineEdit>("txtVLINKBlue"), Qt::LeftButton);
    else
        QTest::mouseClick(find<QComboBox>("NSLINKCOLORSCombo")->lineEdit(), Qt::LeftButton);
    // Checked first, so that a key or click that failed to move the focus is not mistaken for a
    // value that was not entered.
    QVERIFY(FocusName() != QLatin1String("txtTEXTRed"));
    QCOMPARE(textCode(), QStringLiteral("C80000"));
}

void FocusTest::accessKeyEntersTheValueBeforeCopying()
{
    // The access key has to move the focus to the button before the button acts; otherwise the
    // copied code would still hold the old TEXT colour.
    Press(Qt::Key_C, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("cmdCopy"));
    QCOMPARE(textCode(), QStringLiteral("C80000"));
    // Copied before the key press returns, not after an animated click.
    QVERIFY(ClipboardText().contains(R"(TEXT="#C80000")"));
}

void FocusTest::resetDefaultsByAccessKeyEntersTheBoxFirst()
{
    // The box now holds 2000, which is above 255 and would be entered as 255. That makes a late
    // entry visible as FF0000 after the reset.
    Type("0");
    Press(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(FocusName(), QStringLiteral("cmdDefault"));
    // The defaults are back as soon as the key is handled; had the box not been entered
    // first, leaving it later would put 255 back into TEXT.
    QCOMPARE(textCode(), QStringLiteral("000000"));
    QCOMPARE(find<QLineEdit>("txtTEXTRed")->text(), QStringLiteral("0"));
    // Leaves time for delayed events, such as the end of an animated click, that could still enter
    // the old box text after the reset.
    QTest::qWait(200);
    QCOMPARE(textCode(), QStringLiteral("000000"));
}

void FocusTest::typingAloneEntersNothing()
{
    Type("0");
    // The box goes from 200 to 2000, the cursor steps before the last 0, and Backspace removes the
    // 0 in front of it, giving 200 again. Editing keys stay inside the box, so the label must not
    // change.
    Press(Qt::Key_Left);
    Press(Qt::Key_Backspace);
    QCOMPARE(textCode(), QStringLiteral("000000"));
    QCOMPARE(find<QLineEdit>("txtTEXTRed")->text(), QStringLiteral("200"));
}

void FocusTest::deactivatingAndReactivatingTheWindowEntersNothing()
{
    QWidget other;
    // Lets the second window take the keyboard focus, so the box really loses it, though not to a
    // control of its own window.
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(textCode(), QStringLiteral("000000"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
    QCOMPARE(textCode(), QStringLiteral("000000"));
    // The value must still be pending after the round trip: a real move within the window enters
    // it now.
    Press(Qt::Key_Tab);
    QCOMPARE(textCode(), QStringLiteral("C80000"));
}

void FocusTest::theAboutBoxEntersNothingAndGivesTheFocusBack()
{
    Press(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activeModalWidget());
    QWidget *about = QApplication::activeModalWidget();
    QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
    QVERIFY(QTest::qWaitForWindowActive(about));
    QCOMPARE(textCode(), QStringLiteral("000000"));
    Press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // The focus returns to the box only when the main window is active again, so this wait comes
    // before the focus is checked.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
    QCOMPARE(textCode(), QStringLiteral("000000"));
}

void FocusTest::theMenuBarEntersNothing()
{
    auto *menuBar = m_window->findChild<QMenuBar *>();
    // Alt alone puts the menu bar in keyboard mode, Esc leaves it.
    Press(Qt::Key_Alt, Qt::AltModifier);
    Press(Qt::Key_Escape);
    QCOMPARE(textCode(), QStringLiteral("000000"));

    // Clicks the first entry of the menu bar, which opens a modal dialog. The label is checked
    // both while the dialog is open and after it has closed.
    QTest::mouseClick(menuBar, Qt::LeftButton, {},
                      menuBar->actionGeometry(menuBar->actions().first()).center());
    QTRY_VERIFY(QApplication::activeModalWidget());
    QCOMPARE(textCode(), QStringLiteral("000000"));
    QApplication::activeModalWidget()->close();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(textCode(), QStringLiteral("000000"));
    QCOMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
}

void FocusTest::whatsThisShowsTheTopicWithoutMovingTheFocus()
{
    Press(Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    auto *target = find<QLineEdit>("txtALINKGreen");
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QTRY_COMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
    QCOMPARE(textCode(), QStringLiteral("000000"));
    // The clicked box keeps its own text as well, so the click served only to choose a topic.
    QCOMPARE(target->text(), QStringLiteral("0"));

    // A click on a button in What's This mode does not press it.
    QWhatsThis::hideText();
    // A marker that cmdCopy would overwrite, so finding it unchanged proves that the button did
    // not act.
    QGuiApplication::clipboard()->setText("untouched");
    Press(Qt::Key_F1, Qt::ShiftModifier);
    QTest::mouseClick(find<QPushButton>("cmdCopy"), Qt::LeftButton);
    QTRY_COMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
    QCOMPARE(ClipboardText(), QStringLiteral("untouched"));
    QCOMPARE(textCode(), QStringLiteral("000000"));
}

void FocusTest::pickingInAListPopupAppliesOnlyWhenTheListIsLeft()
{
    // Enters the pending 200 first, so that from here on the only open change is the one made in
    // the list.
    Press(Qt::Key_Tab);
    QCOMPARE(textCode(), QStringLiteral("C80000"));
    FocusByTab("NSLINKCOLORSCombo");
    auto *list = find<QComboBox>("NSLINKCOLORSCombo");
    list->showPopup();
    QAbstractItemView *popup = list->view();
    QTRY_VERIFY(popup->isVisible());
    // The keys go straight to the popup's view, not to the widget with the focus. Two steps down
    // reach Antiquewhite, and Return picks it and closes the popup.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(list->currentText(), QStringLiteral("Antiquewhite"));
    // The list already shows the new name, but LINK keeps its old blue until the Tab below leaves
    // the list.
    QCOMPARE(find<QLabel>("lblLINK1")->text(), QStringLiteral("0000FF"));
    QCOMPARE(FocusName(), QStringLiteral("NSLINKCOLORSCombo"));

    Press(Qt::Key_Tab);
    QCOMPARE(find<QLabel>("lblLINK1")->text(), QStringLiteral("FAEBD7"));
}

QTEST_MAIN(FocusTest)
#include "focus_test.moc"
