// "Pick from screen" in the rows' menus. Away from X11 the pixel comes from the desktop
// portal, here a fake one on a private session bus (dbus-run-session); offscreen, and as
// a Wayland client of weston (tests/e2e).

#include "fakeportal.h"
#include "mainwindow.h"
#include "screencolourpicker.h"
#include "uitesthelpers.h"

#include <QContextMenuEvent>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Compared letter for letter with QAction::text(), so the ampersand of the mnemonic is part of it.
const QString PickItem = QStringLiteral("Pick from &screen");

// A copy of what one action showed while its menu was open, so a test can still read it once the
// menu has closed.
struct MenuItem {
    QString text;
    bool enabled;
    QString toolTip;
};

// Opens a menu with the given gesture and chooses the item with that text, or none (Esc).
// Returns the items the menu showed, separators left out.
QList<MenuItem> ChooseFromMenu(const std::function<void()> &open, const QString &item)
{
    QList<MenuItem> items;
    bool opened = false;
    // Sending a key may run the event loop before the key that opens the menu goes: the
    // menu is looked for until it is there.
    QTimer poll;
    // The menu may run its own event loop inside open(), which then returns only when the menu has
    // closed. A timer still fires in that loop, so the menu can be read and answered from there.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
        // Null while no popup is up, and also when the popup is something other than a menu;
        // either way the next tick looks again.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the key is sent: a further tick while the menu is closing would list its
        // items a second time.
        poll.stop();
        opened = true;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // An action with no tooltip of its own reports its text here, without the mnemonic.
            items.append({action->text(), action->isEnabled(), action->toolTip()});
            // A disabled item is listed but never chosen. The menu then closes with Esc, and the
            // caller can still look at why the item was disabled.
            if (action->text() == item && action->isEnabled())
                chosen = action;
        }
        if (chosen)
            menu->setActiveAction(chosen);
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    // Started before the gesture, because open() may not come back until the menu has been
    // answered.
    poll.start();
    open();
    // The menu has to be found and answered within open(); after this nothing looks for it, and
    // the list comes back empty.
    poll.stop();
    if (!opened)
        qWarning("no menu opened");
    return items;
}

// Keeps the order of the menu, which everyRowMenuHasThePick checks.
QStringList Texts(const QList<MenuItem> &items)
{
    QStringList texts;
    for (const MenuItem &item : items)
        texts << item.text;
    return texts;
}

} // namespace

// Each test calls open() for a portal of its own, or none, and a new window. menuOf() then
// prepares a gesture, and ChooseFromMenu() carries it out and answers the menu. cleanup() takes
// window and portal down again after each data row, so no row starts with colours another one
// picked.
class PickFromScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void everyRowMenuHasThePick_data();
    void everyRowMenuHasThePick();
    void aPickedColourTakesTheNamePathForItsRowAlone_data();
    void aPickedColourTakesTheNamePathForItsRowAlone();
    void aPickCancelledInThePortalChangesNothing();
    void withoutAPortalTheItemIsDisabledAndSaysWhy();

private:
    void open(std::optional<FakePortal::Behaviour> portal);
    template <typename Control> Control *find(const char *name)
    {
        return Find<Control>(m_window.get(), name);
    }
    // The gesture that opens a control's menu; a key goes to the control, which takes the focus now.
    std::function<void()> menuOf(const char *control, const QString &how);
    QString tag();

    // Declared before the window, so that even without cleanup() the window is destroyed first and
    // the portal outlives it.
    std::unique_ptr<FakePortal> m_portal;
    std::unique_ptr<MainWindow> m_window;
    // Belongs to the window. It dangles once cleanup() has reset m_window, until open() looks it
    // up again.
    ScreenColourPicker *m_picker = nullptr;
};

void PickFromScreenTest::initTestCase()
{
    // A check that fails in initTestCase() keeps Qt Test from running the test functions at all.
    QVERIFY2(QGuiApplication::platformName() != QLatin1String("xcb"), "X11 picks without the portal");
    // Without this a run meant for Wayland could fall back to another platform and pass there
    // unnoticed.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
}

void PickFromScreenTest::cleanup()
{
    // The window goes first, so its picker does not see the portal leave the bus.
    m_window.reset();
    m_portal.reset();
    // The test without a portal needs the name to be gone, and so does the next fake portal that
    // wants to take it.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.portal.Desktop")));
}

// The window asks the portal once it is shown; the item waits for the answer.
void PickFromScreenTest::open(std::optional<FakePortal::Behaviour> portal)
{
    // The portal has to be on the bus before the window opens, or the window could be told that
    // there is none.
    if (portal) {
        m_portal = std::make_unique<FakePortal>(*portal);
        QVERIFY(m_portal->publish());
    }
    m_window = OpenMainWindow();
    QVERIFY(m_window);
    m_picker = m_window->findChild<ScreenColourPicker *>(QStringLiteral("screenColourPicker"));
    QVERIFY(m_picker);
    // Polled while the event loop runs, by default for up to five seconds. A menu opened earlier
    // would show the item in its waiting state, disabled even with a working portal.
    QTRY_VERIFY(!m_picker->availability().reason.startsWith(QStringLiteral("Still asking")));
}

// The control is looked up and focused in this call, so the name need not outlive it. The returned
// gesture holds bare pointers and must run while the window exists; ChooseFromMenu() runs it once
// its timer is going.
std::function<void()> PickFromScreenTest::menuOf(const char *control, const QString &how)
{
    QWidget *widget = find<QWidget>(control);
    if (how == QLatin1String("right click"))
        return [widget] {
            const QPoint centre = widget->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, centre, widget->mapToGlobal(centre));
            QApplication::sendEvent(widget, &request);
        };
    // To the window's focus, which a window that a compositor has not activated has too.
    widget->setFocus(Qt::TabFocusReason);
    // Sent to the window rather than to the control, so the key takes the usual way to whatever
    // has the focus. Any other text in `how` ends up at the Menu key below.
    if (how == QLatin1String("Shift+F10"))
        return [this] { QTest::keyClick(m_window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier); };
    // The platform turns the Menu key into a keyboard request to the focused control.
    return [this] {
        // Asked for when the gesture runs, so the request goes to the widget that really has the
        // focus, even if the control passed it on.
        QWidget *focused = m_window->focusWidget();
        const QPoint centre = focused->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, focused->mapToGlobal(centre));
        QApplication::sendEvent(focused, &request);
    };
}

QString PickFromScreenTest::tag()
{
    // Cleared first, so that a copy that does nothing yields no tag instead of the one from an
    // earlier call. The cancel test compares two tags and would otherwise pass on a stale one.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(find<QPushButton>("cmdCopy"), Qt::LeftButton);
    return ClipboardText();
}

void PickFromScreenTest::everyRowMenuHasThePick_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");
    // True where the control is a text field whose own editing items, starting with Undo, come
    // before the row's items; a label has none.
    QTest::addColumn<bool>("editItemsFirst");
    QTest::newRow("VLINK code label, right click") << "lblVLINK1"
                                                   << "right click" << false;
    QTest::newRow("BGCOLOR red box, Shift+F10") << "txtBGRed"
                                                << "Shift+F10" << true;
    QTest::newRow("LINK blue box, Menu key") << "txtLINKBlue"
                                             << "Menu key" << true;
    QTest::newRow("TEXT name list, Shift+F10") << "NSTEXTCOLORSCombo"
                                               << "Shift+F10" << true;
    QTest::newRow("ALINK name list, Menu key") << "NSALINKCOLORSCombo"
                                               << "Menu key" << true;
}

void PickFromScreenTest::everyRowMenuHasThePick()
{
    QFETCH(QString, control);
    QFETCH(QString, how);
    QFETCH(bool, editItemsFirst);
    open(FakePortal::Behaviour{});
    // No item is named, so the menu is closed with Esc and nothing is picked.
    const QStringList items = Texts(ChooseFromMenu(menuOf(control.toLatin1().constData(), how), {}));
    QVERIFY2(items.size() >= 3, qPrintable(items.join('|')));
    // The five items must stand together in this order; what comes before or after them is left
    // open.
    QCOMPARE(items.mid(items.indexOf("Copy &hex code"), 5),
             (QStringList{"Copy &hex code", "Copy rg&b()", "Copy hs&l()", "Paste c&olour", PickItem}));
    QCOMPARE(items.first().contains(QStringLiteral("Undo")), editItemsFirst);
}

void PickFromScreenTest::aPickedColourTakesTheNamePathForItsRowAlone_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("VLINK, from its code label") << "lblVLINK1"
                                                << "right click"
                                                << "VLINK";
    QTest::newRow("LINK, from its green box") << "txtLINKGreen"
                                              << "Shift+F10"
                                              << "LINK";
    QTest::newRow("BGCOLOR, from its name list") << "NSCOLORSCombo"
                                                 << "Menu key"
                                                 << "BGCOLOR";
}

void PickFromScreenTest::aPickedColourTakesTheNamePathForItsRowAlone()
{
    QFETCH(QString, control);
    QFETCH(QString, how);
    QFETCH(QString, attribute);
    // The portal gives each component as a fraction of 1. 0x12 / 255.0 is about 0.071 and has to
    // come back as 18; 0x34 and 0x56 likewise come back as 52 and 86, the numbers the VLINK boxes
    // show below.
    open(FakePortal::Behaviour{.colour = FakePortal::Colour{0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0}});
    const QStringList rows{"BGCOLOR", "TEXT", "LINK", "ALINK", "VLINK"};
    // Reads the code labels of all five rows in the order of `rows`, so that an index in one list
    // fits the other.
    const auto codes = [&] {
        QStringList shown;
        for (const QString &row : rows)
            shown << find<QLabel>(("lbl" + row + "1").toLatin1().constData())->text();
        return shown;
    };
    QStringList expected = codes();
    // Only the picked row's entry is replaced. The comparison after the pick therefore also fails
    // if the colour spills into another row.
    expected[rows.indexOf(attribute)] = QStringLiteral("123456");
    const QString vlinkNoteBefore = find<QLabel>("lblExampleVlink")->toolTip();

    // Watching starts before the menu opens, so a quick answer cannot be missed.
    QSignalSpy picked(m_picker, &ScreenColourPicker::picked);
    ChooseFromMenu(menuOf(control.toLatin1().constData(), how), PickItem);
    QTRY_COMPARE(picked.count(), 1);
    // One choice in the menu makes one request to the portal.
    QCOMPARE(m_portal->pickCalls(), 1);
    QCOMPARE(codes(), expected);
    if (attribute != QLatin1String("VLINK"))
        return;

    // Everything a picked name changes follows; the list shows no name, as none has #123456.
    QCOMPARE(find<QLineEdit>("txtVLINKRed")->text(), QStringLiteral("18"));
    QCOMPARE(find<QLineEdit>("txtVLINKGreen")->text(), QStringLiteral("52"));
    QCOMPARE(find<QLineEdit>("txtVLINKBlue")->text(), QStringLiteral("86"));
    // QColor takes the number as red, green and blue and makes it opaque, so no alpha is needed in
    // it.
    QCOMPARE(find<QLabel>("lblExampleVlink")->palette().color(QPalette::WindowText), QColor(0x123456));
    QVERIFY(find<QLabel>("lblExampleVlink")->toolTip() != vlinkNoteBefore);
    QCOMPARE(find<QComboBox>("NSVLINKCOLORSCombo")->currentText(), QString());
    QCOMPARE(
        tag(),
        QStringLiteral(
            R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#123456">)"));
}

void PickFromScreenTest::aPickCancelledInThePortalChangesNothing()
{
    open(FakePortal::Behaviour{.response = 1});
    // Taken from the window as it opened, before the pick, as the text to return to.
    const QString before = tag();
    QSignalSpy cancelled(m_picker, &ScreenColourPicker::cancelled);
    ChooseFromMenu(menuOf("lblVLINK1", QStringLiteral("right click")), PickItem);
    QTRY_COMPARE(cancelled.count(), 1);
    QCOMPARE(m_portal->pickCalls(), 1);
    QCOMPARE(tag(), before);
    QCOMPARE(find<QLineEdit>("txtVLINKRed")->text(), QStringLiteral("64"));
}

void PickFromScreenTest::withoutAPortalTheItemIsDisabledAndSaysWhy()
{
    // No portal is published, so the item has to be disabled once the window has its answer.
    open(std::nullopt);
    const QList<MenuItem> items =
        ChooseFromMenu(menuOf("lblVLINK1", QStringLiteral("right click")), PickItem);
    const auto found =
        std::find_if(items.begin(), items.end(), [](const MenuItem &item) { return item.text == PickItem; });
    // Must hold before the iterator is read in the next step.
    QVERIFY(found != items.end());
    const MenuItem &pick = *found;
    QVERIFY(!pick.enabled);
    QVERIFY2(pick.toolTip.contains(QStringLiteral("portal")), qPrintable(pick.toolTip));
    // The other items still work.
    QVERIFY(items.first().enabled);
}

QTEST_MAIN(PickFromScreenTest)
#include "pickfromscreen_test.moc"
