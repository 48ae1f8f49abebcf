/*
 * Drives a whole main window through key presses and mouse clicks and checks what a user would
 * then see: label codes, box texts, list entries, sample colours and the clipboard. A fresh window
 * is opened before each test and destroyed after it, so tests share no state and can run in any
 * order. Controls are looked up by object name, which makes those names part of what is tested.
 * Many tests turn on one rule: typed text is pending until the focus leaves its control, and until
 * then the codes and the copied tag keep the old colour.
 */
#include "helptopics.h"
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMenuBar>

#include <memory>

namespace {
// The tag for the colours a new window starts with. Tests compare the clipboard with it to show
// that a pending value did not reach the tag.
const QString DefaultTag = QStringLiteral(
    R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");
}

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, and before each row of one that has a _data
    // function, so a row never sees what the row before it typed.
    void init()
    {
        m_window = OpenMainWindow();
        QVERIFY(m_window);
    }
    // Runs after a failed test too. Destroying the window here also ends the life of its controls,
    // so a pointer from find() must not be kept from one test to the next.
    void cleanup() { m_window.reset(); }

    void windowHasItsCaptionMenuAndClientArea();
    void noControlCoversAnotherOrCrossesItsFrame();
    void layoutSpotChecks_data();
    void layoutSpotChecks();
    void startsWithTheDefaultsAndTheFocusInTheFirstBox();
    void tabVisitsTheControlsInOrderAndWraps();
    void typedValueAndClickOnCopyGivesTheTag();
    void enterClicksCopyWithoutEnteringTheTypedValue();
    void enterInANameListCopiesAndAddsNoEntry();
    void enterOnAFocusedButtonClicksThatButton();
    void escapeDoesNothingAndCloseStillCloses();
    void resetDefaultsUndoesChangesAndShowsEntryZero();
    void namedColourAppliesWhenTheListIsLeft();
    void readNameIndexMatchesTheWholeText_data();
    void readNameIndexMatchesTheWholeText();
    void previewFollowsShowColour();
    void everyControlCarriesItsHelpTopic();

private:
    // Shortens the helper's call by passing this test's window. The tests use the result straight
    // away, so the name and the control type given here must fit a control in the window.
    template <typename Control> Control *find(const char *name)
    {
        return Find<Control>(m_window.get(), name);
    }
    // Reads a code as shown, six hexadecimal digits in the order red, green, blue and without the
    // # that the tag puts before them: 400040 is red 64, green 0, blue 64.
    QString code(const char *label) { return find<QLabel>(label)->text(); }

    std::unique_ptr<MainWindow> m_window;
};

void MainWindowTest::windowHasItsCaptionMenuAndClientArea()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tagfolio Colour Forge v1.0"));
    QWidget *client = find<QWidget>("client");
    QCOMPARE(client->size(), QSize(537, 320));
    auto *menuBar = m_window->findChild<QMenuBar *>();
    QVERIFY(menuBar);
    QCOMPARE(menuBar->actions().size(), 1);
    QCOMPARE(menuBar->actions().first()->text(), QStringLiteral("&About"));
    QCOMPARE(menuBar->actions().first()->objectName(), QStringLiteral("mnuAbout"));
    // An entry with no submenu acts when it is clicked, so the menu bar itself holds the command.
    QVERIFY(!menuBar->actions().first()->menu());
    // The client area starts right under the menu bar. The bar's height depends on the style and
    // font, so it is measured here and in the height check below, not written as a number.
    QCOMPARE(client->y(), menuBar->height());
    // Equal minimum and maximum sizes are what keep the user from resizing the window, so the
    // fixed positions of the controls hold.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->height(), menuBar->height() + 320);
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowContextHelpButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void MainWindowTest::noControlCoversAnotherOrCrossesItsFrame()
{
    int controls = 0;
    // The client area and the five frames in it. A frame is counted as a child of the client area
    // and then searched in its own turn; taking direct children alone keeps a control inside it
    // from being counted twice.
    for (const char *name : {"client", "frameATT", "frameRed", "frameGreen", "frameBlue", "Frame1"}) {
        QWidget *container = find<QWidget>(name);
        // Hidden widgets and Qt's own helpers, whose names start with qt_, are left out. The
        // visibility test needs the window to be on screen already, or the list would be empty and
        // the count at the end would fail.
        QList<QWidget *> children;
        // Lines drawn over the preview let every click through to what is under them.
        for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !child->objectName().startsWith(QLatin1String("qt_")) &&
                !child->testAttribute(Qt::WA_TransparentForMouseEvents))
                children << child;
        for (qsizetype index = 0; index < children.size(); ++index) {
            const QWidget *control = children[index];
            QVERIFY2(container->rect().contains(control->geometry()),
                     qPrintable(control->objectName() + " crosses the edge of " + container->objectName()));
            // Starting after the current control compares a pair once and never a control with
            // itself.
            for (qsizetype later = index + 1; later < children.size(); ++later) {
                // The overlap of the two rectangles. A control at y 216 with height 33 ends in row
                // 248, so a neighbour starting at 248 shares one row and passes, while one
                // starting at 247 shares two rows and fails if they also share two or more
                // columns.
                const QRect common = control->geometry() & children[later]->geometry();
                // The preview's samples may share a row or a column of pixels where they meet.
                QVERIFY2(common.isEmpty() || common.width() == 1 || common.height() == 1,
                         qPrintable(control->objectName() + " covers " + children[later]->objectName()));
            }
        }
        controls += static_cast<int>(children.size());
    }
    // 23 controls that take the focus, 5 captions, 5 codes, 5 frames and 10 samples.
    QCOMPARE(controls, 48);
}

// Positions are relative to the container named in the row, not to the window. An empty caption
// means that the row checks the parent and the place but no text.
void MainWindowTest::layoutSpotChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");
    QTest::newRow("frameATT") << "frameATT"
                              << "client" << QRect(8, 0, 209, 177) << "<BODY ...> Attributes";
    QTest::newRow("frameBlue") << "frameBlue"
                               << "client" << QRect(336, 0, 49, 177) << "Blue";
    QTest::newRow("cmdQuit") << "cmdQuit"
                             << "client" << QRect(32, 272, 89, 33) << "&Quit";
    QTest::newRow("lblTEXT(0)") << "lblTEXT(0)"
                                << "frameATT" << QRect(48, 56, 89, 17) << "Text (TEXT) : ";
    QTest::newRow("lblVLINK1") << "lblVLINK1"
                               << "frameATT" << QRect(144, 144, 49, 25) << "";
    QTest::newRow("txtALINKGreen") << "txtALINKGreen"
                                   << "frameGreen" << QRect(8, 112, 33, 25) << "";
    QTest::newRow("NSVLINKCOLORSCombo") << "NSVLINKCOLORSCombo"
                                        << "Frame1" << QRect(8, 144, 121, 21) << "";
    QTest::newRow("lblExampleText7") << "lblExampleText7"
                                     << "client" << QRect(256, 280, 129, 25) << " will be this colour";
    QTest::newRow("lblExampleText3") << "lblExampleText3"
                                     << "client" << QRect(248, 216, 137, 33) << "will be this colour";
}

void MainWindowTest::layoutSpotChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    // Looked up as a plain QWidget because the rows name frames, buttons, labels, boxes and lists
    // alike.
    auto *control = m_window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(control->geometry(), pixels);
    if (!caption.isEmpty()) {
        // At most one of the three casts succeeds, and it decides whether the caption is a title
        // or a text. A row with a caption must therefore name a group box, a push button or a
        // label, since the label is what is left when the other two are null.
        auto *frame = qobject_cast<QGroupBox *>(control);
        auto *button = qobject_cast<QPushButton *>(control);
        auto *label = qobject_cast<QLabel *>(control);
        QCOMPARE(frame ? frame->title() : button ? button->text() : label->text(), caption);
    }
}

void MainWindowTest::startsWithTheDefaultsAndTheFocusInTheFirstBox()
{
    QCOMPARE(FocusName(), QStringLiteral("txtBGRed"));
    const char *codes[][2] = {{"lblBGCOLOR1", "FFFFFF"},
                              {"lblTEXT1", "000000"},
                              {"lblLINK1", "0000FF"},
                              {"lblALINK1", "FF0000"},
                              {"lblVLINK1", "400040"}};
    for (const auto &[label, expected] : codes)
        QCOMPARE(code(label), QString::fromLatin1(expected));
    // The boxes show decimal numbers where the labels show hexadecimal ones: VLINK has 64 in its
    // red and blue boxes, which is 40 twice in 400040.
    const char *boxes[][2] = {{"txtBGGreen", "255"},  {"txtTEXTBlue", "0"},  {"txtLINKBlue", "255"},
                              {"txtALINKRed", "255"}, {"txtVLINKRed", "64"}, {"txtVLINKBlue", "64"}};
    for (const auto &[box, expected] : boxes)
        QCOMPARE(find<QLineEdit>(box)->text(), QString::fromLatin1(expected));
    for (const char *name : {"NSCOLORSCombo", "NSTEXTCOLORSCombo", "NSLINKCOLORSCombo", "NSALINKCOLORSCombo",
                             "NSVLINKCOLORSCombo"}) {
        auto *list = find<QComboBox>(name);
        // The 141 entries include entry zero, the one that stands for the default and is shown at
        // the start. Other tests use the same count to show that typing adds no entry.
        QCOMPARE(list->count(), 141);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->itemText(69), QStringLiteral("Lightgrey"));
    }
    // The background's list says Colour and the other lists say Colours, so the two texts can't be
    // swapped or shared.
    QCOMPARE(find<QComboBox>("NSCOLORSCombo")->currentText(), QStringLiteral("Default Colour"));
    QCOMPARE(find<QComboBox>("NSVLINKCOLORSCombo")->currentText(), QStringLiteral("Default Colours"));
}

void MainWindowTest::tabVisitsTheControlsInOrderAndWraps()
{
    const QStringList expected{
        "txtBGRed",          "txtBGGreen",         "txtBGBlue",         "txtTEXTRed",    "txtTEXTGreen",
        "txtTEXTBlue",       "txtLINKRed",         "txtLINKGreen",      "txtLINKBlue",   "txtALINKRed",
        "txtALINKGreen",     "txtALINKBlue",       "txtVLINKRed",       "txtVLINKGreen", "txtVLINKBlue",
        "cmdCopy",           "cmdDefault",         "cmdQuit",           "NSCOLORSCombo", "NSTEXTCOLORSCombo",
        "NSLINKCOLORSCombo", "NSALINKCOLORSCombo", "NSVLINKCOLORSCombo"};
    QStringList forward;
    // One step more than there are controls: 23 controls give 24 names, and the last shows that
    // Tab went from the final list back to the first box.
    for (int step = 0; step <= expected.size(); ++step) {
        forward << FocusName();
        Press(Qt::Key_Tab);
    }
    QCOMPARE(forward, expected + QStringList{"txtBGRed"});

    // The loop ends with a Tab after its last name, which leaves the focus in the second box. This
    // step back puts it in the first box, where the backward walk has to begin.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QStringList backward;
    for (int step = 0; step <= expected.size(); ++step) {
        backward << FocusName();
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    // Going back from the first box reaches the last list at once, so the expected names are the
    // first box followed by the whole order reversed, again 24 in all.
    QStringList reversed(expected.rbegin(), expected.rend());
    QCOMPARE(backward, QStringList{"txtBGRed"} + reversed);
}

void MainWindowTest::typedValueAndClickOnCopyGivesTheTag()
{
    FocusByTab("txtTEXTRed");
    Type("200");
    // Still the old code, because the box has the focus and 200 is pending.
    QCOMPARE(code("lblTEXT1"), QStringLiteral("000000"));
    // The click moves the focus to the button before the button acts, so the value is entered
    // first and the tag has it: 200 is C8 in hexadecimal.
    QTest::mouseClick(find<QPushButton>("cmdCopy"), Qt::LeftButton);
    QCOMPARE(code("lblTEXT1"), QStringLiteral("C80000"));
    QCOMPARE(
        ClipboardText(),
        QStringLiteral(
            R"(<BODY BGCOLOR="#FFFFFF" TEXT="#C80000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)"));
    // Codes have a fixed length, so the tag keeps its 86 characters whatever the colours are. A
    // line end added to the clipboard text would show up here.
    QCOMPARE(ClipboardText().size(), 86);
}

void MainWindowTest::enterClicksCopyWithoutEnteringTheTypedValue()
{
    // A known text that is not the tag, so the comparison below passes only if Enter really
    // copied.
    QGuiApplication::clipboard()->setText("old");
    FocusByTab("txtTEXTRed");
    Type("200");
    Press(Qt::Key_Return);
    QCOMPARE(ClipboardText(), DefaultTag);
    QCOMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
    QCOMPARE(code("lblTEXT1"), QStringLiteral("000000"));
    // Enter leaves the focus in the box and so leaves 200 out of the tag. The note has to name the
    // box and the key that enters the value, or the user would paste an old colour without
    // knowing.
    QCOMPARE(m_window->LastNote(),
             QStringLiteral("Copied the BODY tag, without the value still being typed in "
                            "TEXT Red: Tab enters it."));
    Press(Qt::Key_Tab);
    QCOMPARE(code("lblTEXT1"), QStringLiteral("C80000"));
}

void MainWindowTest::enterInANameListCopiesAndAddsNoEntry()
{
    QGuiApplication::clipboard()->setText("old");
    FocusByTab("NSTEXTCOLORSCombo");
    auto *list = find<QComboBox>("NSTEXTCOLORSCombo");
    // With the old text selected, the typed name replaces it instead of being added to it.
    list->lineEdit()->selectAll();
    Type("Gold");
    Press(Qt::Key_Enter);
    QCOMPARE(ClipboardText(), DefaultTag);
    // An editable QComboBox by default adds its text as a new entry on Enter. The count shows that
    // this does not happen, here for a name in the list and below for one that is not.
    QCOMPARE(list->count(), 141);
    QCOMPARE(list->currentText(), QStringLiteral("Gold"));
    QCOMPARE(FocusName(), QStringLiteral("NSTEXTCOLORSCombo"));

    list->lineEdit()->selectAll();
    Type("Not a colour");
    Press(Qt::Key_Return);
    QCOMPARE(list->count(), 141);
    QCOMPARE(list->currentText(), QStringLiteral("Not a colour"));
}

void MainWindowTest::enterOnAFocusedButtonClicksThatButton()
{
    FocusByTab("txtLINKBlue");
    Type("9");
    FocusByTab("cmdDefault");
    // Going on to the button left the box, so 9 was entered as blue and the code changed. Without
    // this check the reset below could pass with nothing to undo.
    QCOMPARE(code("lblLINK1"), QStringLiteral("000009"));
    Press(Qt::Key_Return);
    QCOMPARE(code("lblLINK1"), QStringLiteral("0000FF"));
    QCOMPARE(FocusName(), QStringLiteral("cmdDefault"));
}

void MainWindowTest::escapeDoesNothingAndCloseStillCloses()
{
    FocusByTab("txtTEXTRed");
    Type("12");
    Press(Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    // Escape keeps the half-typed 12 as well as the window; it does not put the old value back.
    QCOMPARE(find<QLineEdit>("txtTEXTRed")->text(), QStringLiteral("12"));
    FocusByTab("cmdCopy");
    Press(Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
}

void MainWindowTest::resetDefaultsUndoesChangesAndShowsEntryZero()
{
    // Clicks, not Tab, so that no untouched list is passed on the way.
    FocusByTab("txtBGGreen");
    Type("17");
    QTest::mouseClick(find<QComboBox>("NSLINKCOLORSCombo")->lineEdit(), Qt::LeftButton);
    find<QComboBox>("NSLINKCOLORSCombo")->lineEdit()->selectAll();
    Type("Navy *");
    QTest::mouseClick(find<QComboBox>("NSALINKCOLORSCombo")->lineEdit(), Qt::LeftButton);
    find<QComboBox>("NSALINKCOLORSCombo")->lineEdit()->selectAll();
    // Left pending on purpose: the click on the reset button takes the focus from this list, and
    // the text must give way to entry zero and not stay behind.
    Type("typed, never left");
    // Green 17 is 11 in hexadecimal, which gives FF11FF. Navy was entered when the click on the
    // next list took the focus away.
    QCOMPARE(code("lblBGCOLOR1"), QStringLiteral("FF11FF"));
    QCOMPARE(code("lblLINK1"), QStringLiteral("000080"));

    QTest::mouseClick(find<QPushButton>("cmdDefault"), Qt::LeftButton);
    QCOMPARE(code("lblBGCOLOR1"), QStringLiteral("FFFFFF"));
    QCOMPARE(code("lblLINK1"), QStringLiteral("0000FF"));
    QCOMPARE(find<QLineEdit>("txtBGGreen")->text(), QStringLiteral("255"));
    QCOMPARE(find<QComboBox>("NSLINKCOLORSCombo")->currentText(), QStringLiteral("Default Colours"));
    QCOMPARE(find<QComboBox>("NSALINKCOLORSCombo")->currentText(), QStringLiteral("Default Colours"));
    QCOMPARE(find<QComboBox>("NSCOLORSCombo")->currentText(), QStringLiteral("Default Colour"));
}

void MainWindowTest::namedColourAppliesWhenTheListIsLeft()
{
    FocusByTab("NSCOLORSCombo");
    auto *list = find<QComboBox>("NSCOLORSCombo");
    list->lineEdit()->selectAll();
    Type("Aqua *");
    QCOMPARE(code("lblBGCOLOR1"), QStringLiteral("FFFFFF"));
    Press(Qt::Key_Tab);
    // Choosing a name writes two digits into the box, so red is 00 here, while a box at its
    // default shows a single 0.
    QCOMPARE(find<QLineEdit>("txtBGRed")->text(), QStringLiteral("00"));
    QCOMPARE(code("lblBGCOLOR1"), QStringLiteral("00FFFF"));

    // Tabbing through an untouched list keeps the typed colour, which has no name: the list
    // shows none, to the eye and to a screen reader.
    FocusByTab("txtTEXTRed");
    Type("100");
    FocusByTab("NSTEXTCOLORSCombo");
    // 100 is 64 in hexadecimal. The value was entered on leaving the box, before the list got the
    // focus.
    QCOMPARE(code("lblTEXT1"), QStringLiteral("640000"));
    auto *textList = find<QComboBox>("NSTEXTCOLORSCombo");
    QCOMPARE(textList->currentText(), QString());
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(textList);
    QVERIFY(access);
    QCOMPARE(access->text(QAccessible::Value), QString());
    Press(Qt::Key_Tab);
    QCOMPARE(code("lblTEXT1"), QStringLiteral("640000"));

    // A name typed into it is a choice.
    FocusByTab("NSTEXTCOLORSCombo");
    textList->lineEdit()->selectAll();
    Type("Maroon *");
    Press(Qt::Key_Tab);
    QCOMPARE(code("lblTEXT1"), QStringLiteral("800000"));
    QCOMPARE(textList->currentText(), QStringLiteral("Maroon *"));
}

// The index is the entry's place in the list, or -1 when no entry has exactly this text. Case
// counts, and so does the mark after a name: Red * is found with its star.
void MainWindowTest::readNameIndexMatchesTheWholeText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::newRow("entry") << "Gold" << 49;
    QTest::newRow("marked entry") << "Red *" << 114;
    QTest::newRow("entry zero") << "Default Colours" << 0;
    QTest::newRow("other case") << "gold" << -1;
    QTest::newRow("prefix") << "Gol" << -1;
    QTest::newRow("corrected spelling") << "Springgreen" << -1;
    QTest::newRow("empty") << "" << -1;
}

void MainWindowTest::readNameIndexMatchesTheWholeText()
{
    QFETCH(QString, typed);
    QFETCH(int, index);
    FocusByTab("NSTEXTCOLORSCombo");
    auto *list = find<QComboBox>("NSTEXTCOLORSCombo");
    list->lineEdit()->selectAll();
    // Empties the list's text first. The empty row types nothing after this, so without the key
    // the old entry would still be there and give 0.
    Press(Qt::Key_Delete);
    Type(typed);
    QCOMPARE(m_window->ReadNameIndex(Attribute::TEXT), index);
}

void MainWindowTest::previewFollowsShowColour()
{
    // The seven text samples come first and the three links last; the check of the text colour
    // below takes the first seven by position, so the order must stay.
    const QStringList all{"lblExampleText",  "lblExampleText2", "lblExampleText3", "lblExampleText4",
                          "lblExampleText5", "lblExampleText6", "lblExampleText7", "lblExampleLink",
                          "lblExampleAlink", "lblExampleVlink"};
    auto back = [&](const QString &name) {
        return find<QLabel>(name.toLatin1())->palette().color(QPalette::Window);
    };
    auto fore = [&](const QString &name) {
        return find<QLabel>(name.toLatin1())->palette().color(QPalette::WindowText);
    };
    for (const QString &name : all)
        QCOMPARE(back(name), QColor(255, 255, 255));
    QCOMPARE(fore("lblExampleText4"), QColor(0, 0, 0));
    QCOMPARE(fore("lblExampleLink"), QColor(0, 0, 255));
    QCOMPARE(fore("lblExampleAlink"), QColor(255, 0, 0));
    QCOMPARE(fore("lblExampleVlink"), QColor(64, 0, 64));

    m_window->ShowColour(Attribute::BGCOLOR, 0);
    m_window->ShowColour(Attribute::TEXT, 255);
    // The number has red in its lowest byte, then green, then blue: 0x00D7FF is red FF, green D7
    // and blue 00, or 255, 215, 0. That is the reverse of the order in the labels.
    m_window->ShowColour(Attribute::VLINK, 0x00D7FF);
    for (const QString &name : all)
        QCOMPARE(back(name), QColor(0, 0, 0));
    for (const QString &name : all.mid(0, 7))
        QCOMPARE(fore(name), QColor(255, 0, 0));
    // LINK was not changed, so its sample keeps its blue while the background behind it turns
    // black.
    QCOMPARE(fore("lblExampleLink"), QColor(0, 0, 255));
    QCOMPARE(fore("lblExampleVlink"), QColor(255, 215, 0));
    QVERIFY(find<QLabel>("lblExampleLink")->font().underline());
    QVERIFY(!find<QLabel>("lblExampleText")->font().underline());
}

void MainWindowTest::everyControlCarriesItsHelpTopic()
{
    const std::pair<const char *, int> topics[] = {
        {"lblBGCOLOR", 1},       {"lblTEXT1", 2},         {"lblALINK", 4},  {"frameRed", 6},
        {"txtALINKGreen", 7},    {"txtVLINKBlue", 8},     {"cmdCopy", 9},   {"cmdQuit", 11},
        {"lblExampleText6", 12}, {"lblExampleVlink", 15}, {"frameATT", 16}, {"NSLINKCOLORSCombo", 17}};
    for (const auto &[name, topic] : topics) {
        QWidget *control = find<QWidget>(name);
        // As What's This mode asks a control under the pointer whether it has help.
        QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), control->mapToGlobal(QPoint(1, 1)));
        // A widget accepts this query only when it has a help text of its own, so an accepted
        // event means that What's This mode would offer help here.
        QApplication::sendEvent(control, &query);
        QVERIFY2(query.isAccepted(), name);
        QCOMPARE(control->whatsThis(), HelpTopicPopup(topic));
        // What a screen reader says of it, after the contrast where a sample has one.
        QVERIFY2(control->accessibleDescription().endsWith(HelpTopicText(topic)), name);
    }
    QVERIFY(find<QWidget>("txtALINKGreen")->whatsThis().contains("green"));
}

// Supplies main(), which creates the application and runs the slots. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
