// Everyday editing through the window: one colour in and out of a row by its menus and by
// a drop, undo and redo by keys and by Copy Code's menu, and names typed into the lists.
#include "mainwindow.h"
#include "uitesthelpers.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The letters after '&' in the texts, which the user presses to choose an item.
QStringList AccessKeys(const QStringList &texts)
{
    QStringList keys;
    // Only the first match in a text counts: "Copy hs&l()" gives l. A text without '&' adds
    // nothing, and duplicates stay in the list for the caller to find.
    static const QRegularExpression key(QStringLiteral("&([^&])"));
    for (const QString &text : texts)
        if (const QRegularExpressionMatch match = key.match(text); match.hasMatch())
            keys << match.captured(1).toLower();
    return keys;
}

// Plays a drag's enter and drop straight to the target, without a real pointer. A refused enter
// fails the test, but QVERIFY leaves only this function: the drop is not sent and the calling test
// goes on.
void Drop(QWidget *target, const QString &text)
{
    QMimeData mime;
    mime.setText(text);
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

// This array and the two after it run in parallel: the same index means the same row, so 2 is
// LINK, lblLINK1 and NSLINKCOLORSCombo. Tests use these indexes as plain numbers, so a changed
// order breaks them.
constexpr const char *Rows[] = {"BG", "TEXT", "LINK", "ALINK", "VLINK"};
constexpr const char *CodeLabels[] = {"lblBGCOLOR1", "lblTEXT1", "lblLINK1", "lblALINK1", "lblVLINK1"};
constexpr const char *Lists[] = {"NSCOLORSCombo", "NSTEXTCOLORSCombo", "NSLINKCOLORSCombo",
                                 "NSALINKCOLORSCombo", "NSVLINKCOLORSCombo"};
// Not indexed by row: there are four samples for five rows, as the background shows in each of
// them.
constexpr const char *Samples[] = {"lblExampleText", "lblExampleLink", "lblExampleAlink", "lblExampleVlink"};

} // namespace

class EditingTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The clipboard outlives the window, so what one test copied would otherwise still be
        // there for the next.
        QGuiApplication::clipboard()->clear();
        m_window = OpenMainWindow();
        QVERIFY(m_window);
    }
    void cleanup() { m_window.reset(); }

    void everyMenuHasUniqueAccessKeys_data();
    void everyMenuHasUniqueAccessKeys();
    void rowMenusCopyOneColour_data();
    void rowMenusCopyOneColour();
    void aRowMenuEntersTheValueBeingTypedFirst();
    void pasteColourPutsOneColourIntoTheRow_data();
    void pasteColourPutsOneColourIntoTheRow();
    void textDroppedOnACodeLabelIsThatRowsColour();
    void textDroppedOnABoxWithoutTheFocusIsEntered();
    void ofSeveralFilesDroppedTheFirstIsReadAndNamed();
    void everyStepIsUndoneAndRedone_data();
    void everyStepIsUndoneAndRedone();
    void ctrlZInABoxBeingTypedUndoesTheTypingFirst();
    void copyMenuNamesTheStepsAndIsDisabledWithoutThem();
    void ctrlZAfterTheCopyMenuUndoesOneStep();
    void undoNeverTouchesTheClipboard();
    void aTypedNameIsMatchedOrPutBack_data();
    void aTypedNameIsMatchedOrPutBack();
    void makeReadableShowsTheColourThenTakesIt();
    void aLevelNothingReachesIsShownGreyed();
    void theRowsContrastsGoToTheNote();

private:
    template <typename Control> Control *find(const char *name)
    {
        return Find<Control>(m_window.get(), name);
    }
    // Everything the window shows of the colours: boxes, codes, list texts, the preview's
    // colours and its contrast notes.
    QString shown()
    {
        // All parts go into one string, so a single comparison finds a change in any of them. The
        // undo tests compare two such strings instead of listing what each step should alter.
        QStringList parts;
        for (int row = 0; row < 5; ++row) {
            // The built name lives only until the end of the statement, which is long enough for
            // the lookup and the text() taken from its result.
            for (const char *component : {"Red", "Green", "Blue"})
                parts << find<QLineEdit>(qPrintable(QStringLiteral("txt%1%2").arg(Rows[row], component)))
                             ->text();
            parts << find<QLabel>(CodeLabels[row])->text() << find<QComboBox>(Lists[row])->currentText();
        }
        for (const char *name : Samples) {
            const QLabel *sample = find<QLabel>(name);
            parts << sample->palette().color(QPalette::Window).name()
                  << sample->palette().color(QPalette::WindowText).name() << sample->toolTip();
        }
        return parts.join(QLatin1Char('|'));
    }
    QString code(int row) { return find<QLabel>(CodeLabels[row])->text(); }
    // A key to the window's focused control, once a menu closed has given the window back.
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        // If the window does not become active, QVERIFY leaves only this function: the failure is
        // recorded, the key is not sent and the caller goes on.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        Press(key, modifiers);
    }

    std::unique_ptr<MainWindow> m_window;
};

void EditingTest::everyMenuHasUniqueAccessKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Copy Code") << "cmdCopy";
    QTest::newRow("code label") << "lblLINK1";
    QTest::newRow("component box") << "txtLINKGreen";
    QTest::newRow("name list") << "NSLINKCOLORSCombo";
}

void EditingTest::everyMenuHasUniqueAccessKeys()
{
    QFETCH(QString, control);
    QWidget *widget = find<QWidget>(qPrintable(control));
    widget->setFocus();
    // No item is named, as the test needs only the texts the menu showed.
    const ShownMenu menu = ChooseFromContextMenu(widget, QString());
    // Without a least number of items an empty menu would pass, having no two keys alike.
    QVERIFY2(menu.texts.size() >= 5, qPrintable(menu.texts.join('|')));
    const QStringList keys = AccessKeys(menu.texts);
    // A set drops repeats, so a shared letter makes it smaller: c, h, c gives 2 against 3.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

void EditingTest::rowMenusCopyOneColour_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    // Items are named with their '&', just as the menu holds them, so moving an access key means
    // changing these rows. The lightness is rounded to one decimal: 64 of 255 is 25.1% for two
    // channels and 0 for the third, half of which is 12.5%.
    QTest::newRow("hsl() from a code label") << "lblVLINK1"
                                             << "Copy hs&l()"
                                             << "hsl(300, 100%, 12.5%)";
    QTest::newRow("rgb() from a code label") << "lblVLINK1"
                                             << "Copy rg&b()"
                                             << "rgb(64, 0, 64)";
    QTest::newRow("hex code from a box") << "txtLINKRed"
                                         << "Copy &hex code"
                                         << "#0000FF";
    QTest::newRow("hsl() from a name list") << "NSALINKCOLORSCombo"
                                            << "Copy hs&l()"
                                            << "hsl(0, 100%, 50%)";
}

void EditingTest::rowMenusCopyOneColour()
{
    QFETCH(QString, control);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    ChooseFromContextMenu(find<QWidget>(qPrintable(control)), item);
    QCOMPARE(ClipboardText(), expected);
}

void EditingTest::aRowMenuEntersTheValueBeingTypedFirst()
{
    FocusByTab("txtTEXTRed");
    find<QLineEdit>("txtTEXTRed")->clear();
    // No Tab follows, so 200 is still only typed when the menu opens. The copied code must hold it
    // all the same (200 is C8), the row must have taken it, and the focus must be back in the box.
    Type("200");
    ChooseFromContextMenu(find<QLineEdit>("txtTEXTRed"), "Copy &hex code");
    QCOMPARE(ClipboardText(), QStringLiteral("#C80000"));
    QCOMPARE(code(1), QStringLiteral("C80000"));
    QCOMPARE(m_window->focusWidget()->objectName(), QStringLiteral("txtTEXTRed"));
}

void EditingTest::pasteColourPutsOneColourIntoTheRow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("note");
    // A lightness of 50% at hue 30 puts green at 127.5, which is rounded up to 80 in hex.
    QTest::newRow("hsl() into a code label") << "lblTEXT1" << 1 << "hsl(30 100% 50%)"
                                             << "FF8000"
                                             << "Took TEXT from the clipboard.";
    QTest::newRow("short hex into a box") << "txtLINKBlue" << 2 << "#f80"
                                          << "FF8800"
                                          << "Took LINK from the clipboard.";
    // The blanks around the name are part of the case: they must not keep it from being
    // recognised.
    QTest::newRow("name into a name list") << "NSCOLORSCombo" << 0 << " navy "
                                           << "000080"
                                           << "Took BGCOLOR from the clipboard.";
    // The last pair of digits is the opacity, 128 of 255. Over the white background, green and
    // blue become 255 - 128 = 127, or 7F, while red stays at FF.
    QTest::newRow("see-through, over the background")
        << "lblALINK1" << 3 << "#ff000080"
        << "FF7F7F"
        << "Took ALINK from the clipboard, as seen over the background.";
    // The expected code is the one the row starts with, as a text that is no colour must leave it
    // alone.
    QTest::newRow("not a colour")
        << "lblVLINK1" << 4 << "not a colour"
        << "400040"
        << "Nothing taken for VLINK from the clipboard (\"not a colour\"): not a colour.";
}

void EditingTest::pasteColourPutsOneColourIntoTheRow()
{
    QFETCH(QString, control);
    QFETCH(int, row);
    QFETCH(QString, clipboard);
    QFETCH(QString, code);
    QFETCH(QString, note);
    QGuiApplication::clipboard()->setText(clipboard);
    ChooseFromContextMenu(find<QWidget>(qPrintable(control)), "Paste c&olour");
    // The fetched column hides the method of the same name, hence this->.
    QCOMPARE(this->code(row), code);
    QCOMPARE(m_window->LastNote(), note);
    // Pasting only reads the clipboard, even where the text was turned down.
    QCOMPARE(ClipboardText(), clipboard);
}

void EditingTest::textDroppedOnACodeLabelIsThatRowsColour()
{
    Drop(find<QLabel>("lblLINK1"), QStringLiteral("hsl(120, 100%, 25%)"));
    QCOMPARE(code(2), QStringLiteral("008000"));
    QCOMPARE(m_window->LastNote(), QStringLiteral("Took LINK from the dropped text."));
    // The background's row keeps its default, so the drop reached no row but the label's own.
    QCOMPARE(code(0), QStringLiteral("FFFFFF"));
}

void EditingTest::textDroppedOnABoxWithoutTheFocusIsEntered()
{
    QLineEdit *box = find<QLineEdit>("txtALINKGreen");
    // Emptied first, because a line edit inserts dropped text beside what it already holds.
    box->clear();
    Drop(box, QStringLiteral("90"));
    // 90 is 5A in hex. The value may be entered only after the drop has been handled, so the check
    // waits for it.
    QTRY_COMPARE(code(3), QStringLiteral("FF5A00"));
    QCOMPARE(box->text(), QStringLiteral("90"));
    // The focus stays where it was, so the value was entered without the box ever being left.
    QCOMPARE(FocusName(), QStringLiteral("txtBGRed"));
}

void EditingTest::ofSeveralFilesDroppedTheFirstIsReadAndNamed()
{
    QTemporaryDir directory;
    QList<QUrl> urls;
    for (const char *page : {"<body text=#111111>", "<body text=#222222>", "<body text=#333333>"}) {
        // The file's number comes from the list before this file joins it, giving page1 to page3.
        // Each QFile closes at the end of its turn, so its text is on disk before the window reads
        // it; the directory has to last until after the drop.
        QFile file(directory.filePath(QStringLiteral("page%1.html").arg(urls.size() + 1)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
        urls << QUrl::fromLocalFile(file.fileName());
    }
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint centre = m_window->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &enter);
    QDropEvent dropped(centre, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &dropped);

    QCOMPARE(code(1), QStringLiteral("111111"));
    QCOMPARE(m_window->LastNote(),
             QStringLiteral("Took TEXT from page1.html.\nOf the 3 files dropped, only page1.html was read."));
}

// A change through the window, then Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y from another control.
void EditingTest::everyStepIsUndoneAndRedone_data()
{
    QTest::addColumn<std::function<void(EditingTest &)>>("change");
    // Taking a std::function here turns each lambda into the column's exact type; streamed
    // directly, a lambda would have a type of its own. The change receives the test object when it
    // runs, since init makes a new window for each row.
    const auto row = [](const char *name, std::function<void(EditingTest &)> change) {
        QTest::newRow(name) << change;
    };
    row("typed value entered", [](EditingTest &test) {
        FocusByTab("txtLINKGreen");
        test.find<QLineEdit>("txtLINKGreen")->clear();
        Type("128");
        Press(Qt::Key_Tab);
    });
    // Chosen from the list's pop-up as a user does, with the keyboard.
    row("name picked", [](EditingTest &test) {
        QComboBox *list = test.find<QComboBox>("NSTEXTCOLORSCombo");
        list->setFocus();
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(49, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
        // Leaving the list is what applies the name picked in it.
        Press(Qt::Key_Tab);
    });
    row("name typed in lower case", [](EditingTest &test) {
        test.find<QComboBox>("NSVLINKCOLORSCombo")->setFocus();
        test.find<QComboBox>("NSVLINKCOLORSCombo")->lineEdit()->clear();
        Type("olive");
        Press(Qt::Key_Tab);
    });
    // Two colours change in one step, so a single undo has to bring back both.
    row("Paste colours", [](EditingTest &test) {
        QGuiApplication::clipboard()->setText("<body bgcolor=navy text=yellow>");
        ChooseFromContextMenu(test.find<QPushButton>("cmdCopy"), "&Paste colours");
    });
    row("dropped text",
        [](EditingTest &test) { Drop(test.m_window.get(), QStringLiteral("a:link { color: lime }")); });
    row("Paste colour", [](EditingTest &test) {
        QGuiApplication::clipboard()->setText("#123");
        ChooseFromContextMenu(test.find<QLabel>("lblALINK1"), "Paste c&olour");
    });
    // This is a change only because the test has already set the background's green to 200; in a
    // fresh window before and after would be equal.
    row("Reset Defaults", [](EditingTest &test) { test.find<QPushButton>("cmdDefault")->click(); });
}

void EditingTest::everyStepIsUndoneAndRedone()
{
    QFETCH(std::function<void(EditingTest &)>, change);
    // A step of its own first, so that undo has somewhere to stop.
    FocusByTab("txtBGGreen");
    find<QLineEdit>("txtBGGreen")->clear();
    Type("200");
    Press(Qt::Key_Tab);
    // Taken after the first step. An undo that went one step too far would also take back the
    // green of 200 and not match this.
    const QString before = shown();
    change(*this);
    const QString after = shown();
    // A change that did nothing would let each comparison below pass.
    QVERIFY(after != before);
    // A button has no typing of its own to undo, so the keys below reach the window's steps and
    // not a text box's.
    find<QPushButton>("cmdQuit")->setFocus();

    // The second round, ending in Ctrl+Y, shows that a redone step can be undone again and that
    // both redo keys do the same.
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(), before);
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown(), after);
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(), before);
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shown(), after);
}

void EditingTest::ctrlZInABoxBeingTypedUndoesTheTypingFirst()
{
    FocusByTab("txtTEXTGreen");
    find<QLineEdit>("txtTEXTGreen")->clear();
    // 50 is 32 in hex, hence 003200. Entered with Tab, it is the window's one step; the 7 typed
    // later stays in its box.
    Type("50");
    Press(Qt::Key_Tab);
    QCOMPARE(code(1), QStringLiteral("003200"));
    // Back to the row's red box, not round through the lists, whose leaving applies them.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("txtTEXTRed"));
    // Coming in by the keyboard selects the box's text, so the cursor goes to the end first: the 7
    // is then added to the 0 instead of replacing it.
    Press(Qt::Key_End);
    Type("7");
    QCOMPARE(find<QLineEdit>("txtTEXTRed")->text(), QStringLiteral("07"));

    // The first Ctrl+Z takes back only the 7, and the row's code stays. With nothing left to undo
    // in the box, the second takes back the green value entered before.
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(find<QLineEdit>("txtTEXTRed")->text(), QStringLiteral("0"));
    QCOMPARE(code(1), QStringLiteral("003200"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code(1), QStringLiteral("000000"));
    QCOMPARE(find<QLineEdit>("txtTEXTGreen")->text(), QStringLiteral("0"));
}

void EditingTest::copyMenuNamesTheStepsAndIsDisabledWithoutThem()
{
    ShownMenu menu = ChooseFromContextMenu(find<QPushButton>("cmdCopy"), QString());
    // Undo and Redo are expected as the last two items, so an item added after them breaks these
    // checks.
    QCOMPARE(menu.texts.last(2), (QStringList{"&Undo", "&Redo"}));
    QCOMPARE(menu.enabled.last(2), (QList<bool>{false, false}));
    QCOMPARE(menu.shortcuts.last(2), (QStringList{"Ctrl+Z", "Ctrl+Shift+Z"}));

    QGuiApplication::clipboard()->setText("<body link=red>");
    ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "&Paste colours");
    // The returned texts are those shown before the choice took effect: the step is still named
    // under Undo and Redo has none, though the code below is already back at blue. The redo after
    // it reads the same way.
    menu = ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "&Undo Paste colours");
    QCOMPARE(menu.texts.last(2), (QStringList{"&Undo Paste colours", "&Redo"}));
    QCOMPARE(code(2), QStringLiteral("0000FF"));

    menu = ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "&Redo Paste colours");
    QCOMPARE(menu.texts.last(2), (QStringList{"&Undo", "&Redo Paste colours"}));
    QCOMPARE(menu.enabled.last(2), (QList<bool>{false, true}));
    QCOMPARE(code(2), QStringLiteral("FF0000"));
}

// The menu shows the keys the window acts on, and takes none of them from the window: after
// it closes, Ctrl+Z undoes one step, as before it was shown.
void EditingTest::ctrlZAfterTheCopyMenuUndoesOneStep()
{
    // Three steps with different colours tell one undo from two: after one the code is 222222,
    // after two it would be 111111.
    for (const char *colour : {"#111111", "#222222", "#333333"}) {
        QGuiApplication::clipboard()->setText(colour);
        ChooseFromContextMenu(find<QLabel>("lblTEXT1"), "Paste c&olour");
    }
    QCOMPARE(code(1), QStringLiteral("333333"));
    QPushButton *copy = find<QPushButton>("cmdCopy");
    copy->setFocus();
    ChooseFromContextMenu(copy, QString());

    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code(1), QStringLiteral("222222"));
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(code(1), QStringLiteral("333333"));
}

void EditingTest::undoNeverTouchesTheClipboard()
{
    QGuiApplication::clipboard()->setText("#abcdef");
    ChooseFromContextMenu(find<QLabel>("lblTEXT1"), "Paste c&olour");
    // The pasted text is in lower case and the copied code in capitals, so the last check shows
    // that the clipboard still holds what Copy wrote, not the text from before it.
    ChooseFromContextMenu(find<QLabel>("lblTEXT1"), "Copy &hex code");
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(code(1), QStringLiteral("000000"));
    QCOMPARE(ClipboardText(), QStringLiteral("#ABCDEF"));
}

void EditingTest::aTypedNameIsMatchedOrPutBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("note");
    // A name is found without the mark the list puts after it, and the list then shows its own
    // spelling, mark included. An empty note means that the row does not check the note.
    QTest::newRow("Olive without its mark") << "Olive"
                                            << "808000"
                                            << "Olive *" << QString();
    QTest::newRow("navy in lower case") << "navy"
                                        << "000080"
                                        << "Navy *" << QString();
    // One letter short of Olive: the beginning of a name is not enough. The colour stays black and
    // the list returns to the text it had.
    QTest::newRow("no such name") << "Oliv"
                                  << "000000"
                                  << "Default Colours"
                                  << "\"Oliv\" names no colour: the TEXT list is back on Default Colours.";
}

void EditingTest::aTypedNameIsMatchedOrPutBack()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, listText);
    QFETCH(QString, note);
    FocusByTab("NSTEXTCOLORSCombo");
    find<QComboBox>("NSTEXTCOLORSCombo")->lineEdit()->clear();
    Type(typed);
    // Leaving the list applies the typed name or puts the old text back.
    Press(Qt::Key_Tab);
    QCOMPARE(this->code(1), code);
    QCOMPARE(find<QComboBox>("NSTEXTCOLORSCombo")->currentText(), listText);
    if (!note.isEmpty())
        QCOMPARE(m_window->LastNote(), note);
}

QTEST_MAIN(EditingTest)
#include "editing_test.moc"

void EditingTest::makeReadableShowsTheColourThenTakesIt()
{
    FocusByTab("txtTEXTRed");
    // Each Tab enters one value and moves on to the next box, red, green, blue; 119 is 77 in hex.
    for (int box = 0; box < 3; ++box) {
        qobject_cast<QLineEdit *>(QApplication::focusWidget())->clear();
        Type("119");
        Press(Qt::Key_Tab);
    }
    QCOMPARE(code(1), QStringLiteral("777777"));
    // The item's text names the colour it will set, so choosing it by that text already checks the
    // proposal: #777777 misses 4.5:1 on white with 4.47, and one step darker reaches it.
    const ShownMenu menu = ChooseFromContextMenu(find<QLabel>("lblTEXT1"), "&Make readable (AA): #767676");
    QVERIFY2(menu.texts.contains("&Make readable (AA): #767676"), qPrintable(menu.texts.join('|')));
    QCOMPARE(code(1), QStringLiteral("767676"));
    QCOMPARE(m_window->LastNote(), QStringLiteral("Made TEXT readable at AA: #777777 is now #767676."));
    // Reaching AA leaves AAA to offer, and nothing more for AA.
    const ShownMenu after = ChooseFromContextMenu(find<QLabel>("lblTEXT1"), QString());
    // "(AA):" does not occur within "(AAA):", so the offer for the higher level cannot trip this.
    QVERIFY(!after.texts.join('|').contains("(AA):"));
    QVERIFY2(after.texts.join('|').contains("Ma&ke readable (AAA): #"), qPrintable(after.texts.join('|')));
    // The change is a single step under its own name, and undoing it brings back the typed grey.
    ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "&Undo Make readable for TEXT");
    QCOMPARE(code(1), QStringLiteral("777777"));
}

// White, black text, a blue link: 7:1 on white and 3:1 against black cannot both hold.
void EditingTest::aLevelNothingReachesIsShownGreyed()
{
    // Blue has 8.59:1 on white but only 2.44:1 against the black text, so the AA proposal is a
    // lighter blue: #0038FF has just over 3:1 against black and still 6.97:1 on white. Any
    // lighter, it would move further from the 7:1 of AAA.
    const ShownMenu menu = ChooseFromContextMenu(find<QLineEdit>("txtLINKGreen"), QString());
    const qsizetype aa = menu.texts.indexOf("&Make readable (AA): #0038FF");
    const qsizetype aaa = menu.texts.indexOf("Ma&ke readable (AAA): no colour of this hue reads here");
    // indexOf gives -1 for a text that is not there, so this has to come before the two look-ups
    // by index.
    QVERIFY2(aa >= 0 && aaa >= 0, qPrintable(menu.texts.join('|')));
    QVERIFY(menu.enabled[aa]);
    QVERIFY(!menu.enabled[aaa]);
}

void EditingTest::theRowsContrastsGoToTheNote()
{
    // The note cuts its ratios as the tips do, so red on white reads 3.99 and not 4.00. Against
    // the text the measure is 3:1, not a level.
    ChooseFromContextMenu(find<QComboBox>("NSALINKCOLORSCombo"), "Contrast in the &note");
    QCOMPARE(m_window->LastNote(),
             QStringLiteral("ALINK on the background: 3.99:1, fails AA and AAA; against "
                            "the body text: 5.25:1, 3:1 reached."));
}
