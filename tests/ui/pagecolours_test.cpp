// The colours travel out through context menus (as a tag, CSS, one code) and in from the
// clipboard, a dropped file or text, and a file given at start.
#include "mainwindow.h"
#include "notebubble.h"
#include "uitesthelpers.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// The tag for the colours of a new window. It is what a copy must still give after a paste or a
// file that brought no colours.
const QString DefaultTag = QStringLiteral(
    R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">)");

} // namespace

// Each test gets an empty clipboard and a new window showing the default colours. The menus are
// opened by a helper that picks one row by its text and returns what the menu showed, so a changed
// menu text breaks the tests that choose it.
class PageColoursTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The clipboard outlives the window, so without this a text copied by one test could
        // satisfy the next.
        QGuiApplication::clipboard()->clear();
        m_window = OpenMainWindow();
        QVERIFY(m_window);
    }
    void cleanup() { m_window.reset(); }

    void copyMenuCopiesTheTagOrTheCss_data();
    void copyMenuCopiesTheTagOrTheCss();
    void rightClickOnCopyEntersTheTypedValueFirst();
    void codeLabelMenuCopiesOneColour_data();
    void codeLabelMenuCopiesOneColour();
    void boxMenuKeepsItsEditItemsAndAddsTheRows();
    void pastedColoursTakeOnlyWhatWasFound_data();
    void pastedColoursTakeOnlyWhatWasFound();
    void droppedFileAndTextAreRead();
    void aColourDroppedOnTheFocusedListStaysWhenTheListIsLeft();
    void aLongPasteGoesInShortWithTheSameEffect_data();
    void aLongPasteGoesInShortWithTheSameEffect();
    void aFileThatCannotBeReadChangesNothing_data();
    void aFileThatCannotBeReadChangesNothing();
    void pasteColoursInTheDarkSchemeTakesThePagesDarkColours();
    void theNoteStaysBesideTheWindowUntilTheUserActs();
    void theNoteMovesWithTheWindowAndGoesWhenItIsMinimised();
    void theNoteGoesAboveAWindowAtTheFootOfTheScreen();
    void theNoteWaitsForTheWindowToBeOnScreen();
    void theNoteIsAnnouncedAsAnAlert();
    void ctrlSSavesWhatIsTypedIntoTheOpenedPage();

private:
    template <typename Control> Control *find(const char *name)
    {
        return Find<Control>(m_window.get(), name);
    }
    // Reads the current colours as a tag by copying them. The clipboard is emptied first, so a
    // copy that did nothing gives an empty string and not an old tag. Copying sets a note of its
    // own, so a test must check the note it waits for before it calls this.
    QString tagAfterCopy()
    {
        QGuiApplication::clipboard()->clear();
        ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "Copy as &BODY tag");
        return ClipboardText();
    }

    std::unique_ptr<MainWindow> m_window;
};

void PageColoursTest::copyMenuCopiesTheTagOrTheCss_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("BODY tag") << "Copy as &BODY tag" << DefaultTag;
    // The link rules are equally specific, so in a browser the later one wins. With a:active last,
    // a visited link still shows the active colour while it is pressed.
    QTest::newRow("CSS") << "Copy as &CSS"
                         << "body { background-color: #FFFFFF; color: #000000; }\n"
                            "a:link { color: #0000FF; }\n"
                            "a:visited { color: #400040; }\n"
                            "a:active { color: #FF0000; }";
}

void PageColoursTest::copyMenuCopiesTheTagOrTheCss()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    // The rows are compared as a whole list, order included. No page has been opened here, so the
    // save row speaks of the page in general; once a file is read, the row carries its name.
    const QStringList items = ChooseFromContextMenu(find<QPushButton>("cmdCopy"), item).texts;
    QCOMPARE(items,
             (QStringList{"Copy as &BODY tag", "Copy as &CSS", "&Paste colours",
                          "Paste colours (&dark scheme)", "Read ag&ain", "Read a&gain in the dark scheme",
                          "&Save into the page", "Show the &last note", "&Undo", "&Redo"}));
    QCOMPARE(ClipboardText(), expected);
}

void PageColoursTest::rightClickOnCopyEntersTheTypedValueFirst()
{
    FocusByTab("txtTEXTRed");
    find<QLineEdit>("txtTEXTRed")->clear();
    Type("200");
    // Opened as by a right click. That moves the focus to the button and so enters the pending
    // 200, which the copied style sheet has as C8. The focus check below confirms the way it got
    // there.
    ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "Copy as &CSS", QContextMenuEvent::Mouse);
    QVERIFY2(ClipboardText().contains("color: #C80000; }"), qPrintable(ClipboardText()));
    QCOMPARE(m_window->focusWidget()->objectName(), QStringLiteral("cmdCopy"));
}

void PageColoursTest::codeLabelMenuCopiesOneColour_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hex code") << "Copy &hex code"
                              << "#400040";
    QTest::newRow("rgb()") << "Copy rg&b()"
                           << "rgb(64, 0, 64)";
    // Red and blue are equal and green is 0, which gives hue 300 and full saturation. Lightness is
    // the mean of the largest and smallest parts, 32 of 255, or 12.5% when rounded to one decimal.
    QTest::newRow("hsl()") << "Copy hs&l()"
                           << "hsl(300, 100%, 12.5%)";
}

void PageColoursTest::codeLabelMenuCopiesOneColour()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    ChooseFromContextMenu(find<QLabel>("lblVLINK1"), item, QContextMenuEvent::Mouse);
    QCOMPARE(ClipboardText(), expected);
}

void PageColoursTest::boxMenuKeepsItsEditItemsAndAddsTheRows()
{
    FocusByTab("txtLINKGreen");
    const QStringList items = ChooseFromContextMenu(find<QLineEdit>("txtLINKGreen"), "Copy rg&b()").texts;
    // The box's own editing rows have to be there besides the added ones; the check of the first
    // row below shows that they come first.
    QVERIFY2(items.size() > 2, qPrintable(items.join('|')));
    QCOMPARE(
        items.mid(items.indexOf("Copy &hex code"), 5),
        (QStringList{"Copy &hex code", "Copy rg&b()", "Copy hs&l()", "Paste c&olour", "Pick from &screen"}));
    QCOMPARE(items.last(), QStringLiteral("Contrast in the &note"));
    QVERIFY2(items.first().contains("Undo"), qPrintable(items.join('|')));
    // The menu was opened on the green box, yet the copy is the whole LINK colour and not the one
    // number in that box.
    QCOMPARE(ClipboardText(), QStringLiteral("rgb(0, 0, 255)"));
    QCOMPARE(m_window->focusWidget()->objectName(), QStringLiteral("txtLINKGreen"));
}

// Each row gives the clipboard text, the tag expected after pasting it, the note, and the entry
// the LINK list then shows.
void PageColoursTest::pastedColoursTakeOnlyWhatWasFound_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("linkList");
    QTest::newRow("a BODY tag with three colours")
        << R"(<body bgcolor="#102030" text=white link='red'>)"
        << R"(<BODY BGCOLOR="#102030" TEXT="#FFFFFF" LINK="#FF0000" ALINK="#FF0000" VLINK="#400040">)"
        << "Took BGCOLOR, TEXT, LINK from the clipboard."
        << "Red *";
    // A plain a rule sets both LINK and VLINK: green 128 is 80 in hexadecimal. The transparent
    // a:active has no colour to take, so ALINK keeps its default and the note says why.
    QTest::newRow("a style sheet with a transparent link")
        << "a { color: rgb(0 128 0) } a:active { color: transparent }"
        << R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#008000" ALINK="#FF0000" VLINK="#008000">)"
        << "Took LINK, VLINK from the clipboard.\nALINK not taken: transparent."
        << "Green *";
    // With nothing found the colours stay as they were, and the list stays on entry zero.
    QTest::newRow("text with no colours")
        << "just words" << DefaultTag << "No colours found in the clipboard."
        << "Default Colours";
}

void PageColoursTest::pastedColoursTakeOnlyWhatWasFound()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, tag);
    QFETCH(QString, note);
    QFETCH(QString, linkList);
    // Set after init() has cleared the clipboard and before the menu opens, since the paste reads
    // what is there when the row is chosen.
    QGuiApplication::clipboard()->setText(clipboard);
    ChooseFromContextMenu(find<QPushButton>("cmdCopy"), "&Paste colours");
    QCOMPARE(m_window->LastNote(), note);
    // The list names the link's colour, read before Copy Code's note replaces this one.
    QCOMPARE(find<QComboBox>("NSLINKCOLORSCombo")->currentText(), linkList);
    QCOMPARE(tagAfterCopy(), tag);
}

void PageColoursTest::droppedFileAndTextAreRead()
{
    QTemporaryDir directory;
    const QString path = directory.filePath("page.html");
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><style>body { background: #123456 url(x.png) }</style></head>"
               "<body text=\"#ABCDEF\"><p>Hello</p></body></html>");
    // Closing writes the buffered text out, so the whole page is on disk when the drop reads it.
    page.close();

    // Sends the two events of a drop straight to the target, without a real drag. The enter event
    // must be accepted first, as a real drag would offer no drop otherwise. The caller's mime data
    // has to live until the call returns.
    const auto drop = [](QWidget *target, QMimeData *mime) {
        const QPoint centre = target->rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(centre, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    };
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(path)});
    // Dropped on a text box, which would otherwise take text for itself. The window reads the file
    // instead, and the box still shows its 0 afterwards. BGCOLOR comes from the style sheet and
    // TEXT from the attribute of the same page.
    drop(find<QLineEdit>("txtALINKBlue"), &file);
    QCOMPARE(m_window->LastNote(),
             QStringLiteral(
                 "Took BGCOLOR, TEXT from page.html.\nBGCOLOR is the colour under the background's image."));
    QCOMPARE(find<QLabel>("lblBGCOLOR1")->text(), QStringLiteral("123456"));
    QCOMPARE(find<QLineEdit>("txtALINKBlue")->text(), QStringLiteral("0"));

    QMimeData text;
    // Full saturation at 25% lightness makes green half of 255, 127.5, which rounds to 128 or 80
    // in hexadecimal.
    text.setText("a:visited { color: hsl(120, 100%, 25%) }");
    drop(m_window.get(), &text);
    QCOMPARE(m_window->LastNote(), QStringLiteral("Took VLINK from the dropped text."));
    QCOMPARE(find<QLabel>("lblVLINK1")->text(), QStringLiteral("008000"));
    QCOMPARE(find<QLineEdit>("txtVLINKGreen")->text(), QStringLiteral("128"));
}

void PageColoursTest::aColourDroppedOnTheFocusedListStaysWhenTheListIsLeft()
{
    FocusByTab("NSTEXTCOLORSCombo");
    auto *list = find<QComboBox>("NSTEXTCOLORSCombo");
    QMimeData text;
    text.setText("body { color: #123456 }");
    const QPoint centre = list->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Sent to the window while the list keeps the focus, so the colour changes under a control
    // that has not been left yet.
    QApplication::sendEvent(m_window.get(), &enter);
    QDropEvent dropped(centre, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &dropped);
    QCOMPARE(find<QLabel>("lblTEXT1")->text(), QStringLiteral("123456"));

    // Leaving the list normally applies the name in it. Here the drop came later than that name,
    // so leaving must keep 123456.
    Press(Qt::Key_Tab);
    QCOMPARE(find<QLabel>("lblTEXT1")->text(), QStringLiteral("123456"));
    // No name has #123456.
    QCOMPARE(list->currentText(), QString());

    // Back in the list, a name picked there applies as always: from no entry, the second
    // one down is Aliceblue.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    // No entry is index -1, so the first press gives entry 0, the default, and the second gives
    // entry 1.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    Press(Qt::Key_Tab);
    QCOMPARE(find<QLabel>("lblTEXT1")->text(), QStringLiteral("F0F8FF"));
}

// The last column is what the box shows once it has been left: a number above 255 becomes 255, and
// a text that is no number becomes 0.
void PageColoursTest::aLongPasteGoesInShortWithTheSameEffect_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("entered");
    QTest::newRow("Ctrl+V, 5 MB of digits") << false << QString(5'000'000, '9') << "255";
    // The digits that count are at the very end. Keeping just the start of the text would give 0,
    // so the shortening has to respect the value and not simply cut.
    QTest::newRow("menu's Paste, 5 MB of zeros and 12") << true << QString(5'000'000, '0') + "12"
                                                        << "12";
    QTest::newRow("Ctrl+V, 5 MB that is no number") << false << QString(5'000'000, 'x') << "0";
    QTest::newRow("Ctrl+V, a short text as before") << false << QStringLiteral("200") << "200";
}

void PageColoursTest::aLongPasteGoesInShortWithTheSameEffect()
{
    QFETCH(bool, fromMenu);
    QFETCH(QString, pasted);
    QFETCH(QString, entered);
    FocusByTab("txtTEXTRed");
    auto *box = find<QLineEdit>("txtTEXTRed");
    // Selects the old value so that the paste replaces it.
    box->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    if (fromMenu)
        ChooseFromContextMenu(box, QLineEdit::tr("&Paste") + "\tCtrl+V");
    else
        Press(Qt::Key_V, Qt::ControlModifier);
    // Checked before the box is left, because leaving it replaces the text with a short number and
    // would hide a box that had taken all 5 MB.
    QVERIFY2(box->text().size() <= 4096, qPrintable(QString::number(box->text().size())));
    // Something must have arrived. Without this, a paste that was simply refused could still end
    // as 0 in the row that is no number.
    QVERIFY(!box->text().isEmpty());
    // Key presses go to the active window, and after a menu there may be none, so the window is
    // made active before Tab.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    Press(Qt::Key_Tab);
    QCOMPARE(box->text(), entered);
}

// The @ in a note stands for the temporary directory, whose path is known only when the test runs.
void PageColoursTest::aFileThatCannotBeReadChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("note");
    QTest::newRow("missing") << "missing.html" << QByteArray()
                             << "missing.html in @ could not be read: no such file or directory.";
    // The length is given because the text has zero bytes in it. Without it the array would end at
    // the first one, be empty, and no file would be written for this row.
    QTest::newRow("binary") << "junk.bin" << QByteArray("\x00\x01\xff<body\x00 bgcolor=red>", 22)
                            << "No colours found in junk.bin.";
    QTest::newRow("over 16 MiB") << "huge.html" << QByteArray()
                                 << "huge.html in @ could not be read: larger than 16 MiB.";
}

void PageColoursTest::aFileThatCannotBeReadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, note);
    QTemporaryDir directory;
    const QString path = directory.filePath(name);
    // The missing row has no content and another name, so its file is never made. The huge row has
    // no content either and is let in by its name.
    if (!content.isEmpty() || name.startsWith("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Makes the file 16777217 bytes long, one more than 16 MiB, without building such a text
        // in memory.
        if (name.startsWith("huge"))
            QVERIFY(file.resize(16 * 1024 * 1024 + 1));
    }
    // A failed read is reported by false and by a note. The note is compared before the tag, since
    // copying the tag replaces it.
    QVERIFY(!m_window->TakeColoursFromFile(path));
    QCOMPARE(m_window->LastNote(), QString(note).replace('@', directory.path()));
    QCOMPARE(tagAfterCopy(), DefaultTag);
}

void PageColoursTest::pasteColoursInTheDarkSchemeTakesThePagesDarkColours()
{
    // The page has two backgrounds, one of them inside a media query for the dark scheme, so the
    // code in the label tells which way it was read.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("<style>body { background: #FAFAFA } @media (prefers-color-scheme: dark) { body { "
                       "background: #111111 } }"
                       "</style><body>"));
    auto *copy = Find<QPushButton>(m_window.get(), "cmdCopy");
    const QStringList items =
        ChooseFromContextMenu(copy, QStringLiteral("Paste colours (&dark scheme)")).texts;
    QVERIFY(items.contains(QStringLiteral("&Paste colours")));
    QCOMPARE(Find<QLabel>(m_window.get(), "lblBGCOLOR1")->text(), QStringLiteral("111111"));
    QCOMPARE(m_window->LastNote(),
             QStringLiteral("Took BGCOLOR from the clipboard, read in the dark scheme."));

    // The same clipboard again, read the ordinary way: the dark scheme applies to the one paste
    // and is not remembered for the next.
    ChooseFromContextMenu(copy, QStringLiteral("&Paste colours"));
    QCOMPARE(Find<QLabel>(m_window.get(), "lblBGCOLOR1")->text(), QStringLiteral("FAFAFA"));
}

void PageColoursTest::theNoteStaysBesideTheWindowUntilTheUserActs()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("<body text=red>"));
    ChooseFromContextMenu(Find<QPushButton>(m_window.get(), "cmdCopy"), QStringLiteral("&Paste colours"));
    auto *note = m_window->findChild<NoteBubble *>(QStringLiteral("note"));
    QVERIFY(note);
    // The note appears through the event loop and not within the call, so the test waits for it.
    QTRY_VERIFY(note->isVisible());
    // The menu closing and the focus coming back do not take it away.
    QCoreApplication::processEvents();
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), m_window->LastNote());
    QVERIFY2(note->text().startsWith(QStringLiteral("Took TEXT from the clipboard.")),
             qPrintable(note->text()));

    const QRect frame = m_window->frameGeometry();
    const QRect screen = m_window->screen()->availableGeometry();
    // The note sits below the window's frame and not over it, and the next check keeps the whole
    // of it on the usable part of the screen.
    QVERIFY(note->geometry().top() > frame.bottom());
    QVERIFY(screen.contains(note->geometry()));
    // Every line of the text fits: the label asks for no more height than it has.
    auto *label = note->findChild<QLabel *>();
    QVERIFY(label->heightForWidth(label->width()) <= label->height());

    // A key on the window (the offscreen platform leaves no window active after a menu).
    QTest::keyClick(m_window->focusWidget(), Qt::Key_Tab);
    QVERIFY(!note->isVisible());
}

void PageColoursTest::theNoteMovesWithTheWindowAndGoesWhenItIsMinimised()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("<body text=red>"));
    ChooseFromContextMenu(Find<QPushButton>(m_window.get(), "cmdCopy"), QStringLiteral("&Paste colours"));
    auto *note = m_window->findChild<NoteBubble *>(QStringLiteral("note"));
    QTRY_VERIFY(note->isVisible());
    // The distance is taken between the note and the frame's corner, so it must come out the same
    // after the move if the note followed.
    const QPoint offset = note->pos() - m_window->frameGeometry().topLeft();
    m_window->move(m_window->pos() + QPoint(-40, -30));
    QTRY_COMPARE(note->pos() - m_window->frameGeometry().topLeft(), offset);
    QVERIFY(note->isVisible());

    // The note is a separate thing on the screen, so it has to be hidden when the window goes, or
    // it would be left standing alone.
    m_window->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!note->isVisible());
}

void PageColoursTest::theNoteGoesAboveAWindowAtTheFootOfTheScreen()
{
    const QRect screen = m_window->screen()->availableGeometry();
    // Puts the frame's last row on the screen's last usable one. A QRect's bottom is its top plus
    // height minus 1, hence the added 1: on a screen with bottom 799, a frame 350 high goes to y
    // 450 and covers 450 to 799.
    m_window->move(m_window->x(), screen.bottom() + 1 - m_window->frameGeometry().height());
    QTRY_COMPARE(m_window->frameGeometry().bottom(), screen.bottom());
    QGuiApplication::clipboard()->setText(QStringLiteral("<body bgcolor=navy>"));
    ChooseFromContextMenu(Find<QPushButton>(m_window.get(), "cmdCopy"), QStringLiteral("&Paste colours"));
    auto *note = m_window->findChild<NoteBubble *>(QStringLiteral("note"));
    QTRY_VERIFY(note->isVisible());
    // There is no room below, so the note goes to the other side and still covers no part of the
    // window.
    QVERIFY(note->geometry().bottom() < m_window->frameGeometry().top());
    QVERIFY(screen.contains(note->geometry()));
}

void PageColoursTest::theNoteWaitsForTheWindowToBeOnScreen()
{
    // This test needs a window that has not been shown, so the one opened by init() is dropped.
    // The cleanup that follows then has nothing to destroy.
    m_window.reset();
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("page.html"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<body vlink=teal>");
    file.close();

    MainWindow window;
    QVERIFY(window.TakeColoursFromFile(path));
    auto *note = window.findChild<NoteBubble *>(QStringLiteral("note"));
    // Gives a note that was about to appear the chance to do so; without it the next check would
    // pass too early to mean anything.
    QCoreApplication::processEvents();
    QVERIFY(!note->isVisible());
    // Showing the window is what releases the note, and it still has the text from the file read
    // before.
    window.show();
    QTRY_VERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Took VLINK from page.html."));
}

void PageColoursTest::theNoteIsAnnouncedAsAnAlert()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("<body alink=olive>"));
    ChooseFromContextMenu(Find<QPushButton>(m_window.get(), "cmdCopy"), QStringLiteral("&Paste colours"));
    auto *note = m_window->findChild<NoteBubble *>(QStringLiteral("note"));
    QTRY_VERIFY(note->isVisible());
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(note);
    // The alert role lets a screen reader speak the note although it never gets the focus. Its
    // accessible name is the note's text, so that is what is read out.
    QCOMPARE(spoken->role(), QAccessible::AlertMessage);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Took ALINK from the clipboard."));
}

void PageColoursTest::ctrlSSavesWhatIsTypedIntoTheOpenedPage()
{
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("page.html"));
    // The file is local to the lambda and closes when it returns, so the text is on disk before
    // the window reads it.
    const auto write = [&path](const QByteArray &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Opens the file anew for each call and so sees what was last saved. If it can't be opened the
    // result is empty, which fails the comparison.
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    write("<!DOCTYPE html><body bgcolor=\"#FFFFFF\" text=\"#000000\"><p>A page.");
    QVERIFY(m_window->TakeColoursFromFile(path));
    FocusByTab("txtTEXTRed");
    find<QLineEdit>("txtTEXTRed")->clear();
    Type("200");
    // The focus is still in the box, so 200 is pending. Saving has to enter it first, unlike
    // Enter, which copies without it.
    QTest::keyClick(m_window->focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // Compared byte by byte: TEXT changes from 000000 to C80000, and the rest stays as it was, the
    // unclosed paragraph and the missing end tags included.
    QCOMPARE(contents(), QByteArray("<!DOCTYPE html><body bgcolor=\"#FFFFFF\" text=\"#C80000\"><p>A page."));
    auto *note = m_window->findChild<NoteBubble *>(QStringLiteral("note"));
    QTRY_COMPARE(note->text(), QStringLiteral("Wrote TEXT into page.html: 1 value changed."));
    QCOMPARE(m_window->focusWidget()->objectName(), QStringLiteral("txtTEXTRed"));

    // The save row now names the opened page. Choosing it saves a second time, with the page
    // already holding the colours in the window.
    const ShownMenu menu =
        ChooseFromContextMenu(find<QPushButton>("cmdCopy"), QStringLiteral("&Save into page.html"));
    QVERIFY(menu.texts.contains(QStringLiteral("&Save into page.html")));
    // Shortcuts are listed in the order of the texts, so the row's place in one list finds its
    // entry in the other. The native form is used because that is how the platform writes the
    // keys.
    QCOMPARE(menu.shortcuts.at(menu.texts.indexOf(QStringLiteral("&Save into page.html"))),
             QKeySequence(Qt::CTRL | Qt::Key_S).toString(QKeySequence::NativeText));
    QTRY_COMPARE(note->text(), QStringLiteral("page.html already shows these colours: nothing was written."));
}

// A second main(), so these tests are built as a program apart from the other test class.
QTEST_MAIN(PageColoursTest)
#include "pagecolours_test.moc"
