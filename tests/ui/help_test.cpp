// F1 and What's This show the help topic of the control the user means. The pop-up shows
// its text only as pixels, so the test compares what it shows with a pop-up that shows the
// expected topic: same pixels, same text.
#include "helptopics.h"
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QImage>
#include <QWhatsThis>

#include <memory>

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_window = OpenMainWindow();
        QVERIFY(m_window);
    }
    void cleanup()
    {
        QWhatsThis::hideText();
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        m_window.reset();
    }

    void f1ShowsTheTopicOfTheFocusedControl_data();
    void f1ShowsTheTopicOfTheFocusedControl();
    void whatsThisShowsTheTopicOfTheClickedControl_data();
    void whatsThisShowsTheTopicOfTheClickedControl();

private:
    // The pop-up on screen now, as the user sees it; a null image when none is shown.
    static QImage ShownPopup()
    {
        QWidget *popup = nullptr;
        if (!QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }))
            return {};
        if (!QTest::qWaitForWindowExposed(popup))
            return {};
        return popup->grab().toImage();
    }

    // How a What's This pop-up for `control` looks that shows `topic`.
    static QImage PopupOfTopic(int topic, QWidget *control)
    {
        QWhatsThis::showText(QPoint(0, 0), HelpTopicPopup(topic), control);
        QImage image = ShownPopup();
        QWhatsThis::hideText();
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
            return {};
        return image;
    }

    std::unique_ptr<MainWindow> m_window;
};

void HelpTest::f1ShowsTheTopicOfTheFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("neighbourTopic");
    QTest::newRow("first red box: Red, not Green") << "txtBGRed" << 6 << 7;
    QTest::newRow("active link green box: Green, not Blue") << "txtALINKGreen" << 7 << 8;
    QTest::newRow("last blue box: Blue, not Green") << "txtVLINKBlue" << 8 << 7;
    QTest::newRow("Copy Code: its own topic, not Reset Defaults") << "cmdCopy" << 9 << 10;
    QTest::newRow("Reset Defaults: its own topic, not Quit") << "cmdDefault" << 10 << 11;
    QTest::newRow("Quit: its own topic, not Copy Code") << "cmdQuit" << 11 << 9;
    QTest::newRow("link name list: Colour Names, not its frame's row") << "NSLINKCOLORSCombo" << 17 << 3;
}

void HelpTest::f1ShowsTheTopicOfTheFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(int, topic);
    QFETCH(int, neighbourTopic);
    FocusByTab(qPrintable(control));
    QWidget *target = Find<QWidget>(m_window.get(), qPrintable(control));

    Press(Qt::Key_F1);
    const QImage shown = ShownPopup();
    QVERIFY2(!shown.isNull(), "F1 showed no pop-up");
    QWhatsThis::hideText();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QCOMPARE(shown, PopupOfTopic(topic, target));
    QVERIFY(shown != PopupOfTopic(neighbourTopic, target));
    // Help moves nothing: the focus stays where it was.
    QCOMPARE(FocusName(), control);
}

void HelpTest::whatsThisShowsTheTopicOfTheClickedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("neighbourTopic");
    QTest::newRow("background caption: Background, not Text") << "lblBGCOLOR" << 1 << 2;
    QTest::newRow("text code label: Text, not Background") << "lblTEXT1" << 2 << 1;
    QTest::newRow("visited link caption: Visited Link, not Active Link") << "lblVLINK" << 5 << 4;
    QTest::newRow("green box: Green, not Red") << "txtLINKGreen" << 7 << 6;
    QTest::newRow("Quit button: Quit, not Copy Code") << "cmdQuit" << 11 << 9;
    QTest::newRow("sample text: Sample text, not Link sample") << "lblExampleText6" << 12 << 13;
    QTest::newRow("visited link sample: its own, not Active link") << "lblExampleVlink" << 15 << 14;
    QTest::newRow("attributes frame: the frame's topic, not Background") << "frameATT" << 16 << 1;
    QTest::newRow("red frame: Red") << "frameRed" << 6 << 7;
}

void HelpTest::whatsThisShowsTheTopicOfTheClickedControl()
{
    QFETCH(QString, control);
    QFETCH(int, topic);
    QFETCH(int, neighbourTopic);
    QWidget *target = Find<QWidget>(m_window.get(), qPrintable(control));

    Press(Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // A frame is clicked on its caption strip, clear of the controls it holds.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 2, 4));
    const QImage shown = ShownPopup();
    QVERIFY2(!shown.isNull(), "the click showed no pop-up");
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QWhatsThis::hideText();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QCOMPARE(shown, PopupOfTopic(topic, target));
    QVERIFY(shown != PopupOfTopic(neighbourTopic, target));
    QCOMPARE(FocusName(), QStringLiteral("txtBGRed"));
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
