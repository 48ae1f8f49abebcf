// Runs on a real X server with a window manager (tests/e2e/run-in-x11-session.sh), with
// xdotool as the user's hands and a second connection to the server as another program.

#include "replypointer.h"
#include "x11colourpicker.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

namespace {

using Actions = QList<QStringList>;

// The four colours differ from one another in every channel, and so do the channels within each,
// so neither a neighbouring pixel nor a swapped channel can pass for the right answer.
const QColor TopLeft(0x12, 0x34, 0x56);
const QColor TopRight(0xAB, 0xCD, 0xEF);
const QColor BottomLeft(0x01, 0x02, 0x03);
const QColor BottomRight(0xFE, 0xDC, 0xBA);

// Four colours meeting in the middle, in device pixels whatever the scale.
class Quadrants : public QWidget {
public:
    Quadrants() { setFixedSize(200, 200); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The image is filled in device pixels and given its ratio only afterwards, so drawing it
        // does not scale it and the edges between the colours stay sharp. At a ratio of 1.5 the
        // 200 by 200 widget gets an image of 300 by 300, split at 150.
        const qreal ratio = devicePixelRatioF();
        QImage image(size() * ratio, QImage::Format_RGB32);
        const int halfWidth = image.width() / 2, halfHeight = image.height() / 2;
        QPainter fill(&image);
        fill.fillRect(0, 0, halfWidth, halfHeight, TopLeft);
        // The right and lower parts take what the halves leave, so an odd size has no unpainted
        // edge: a width of 251 is split into 125 and 126.
        fill.fillRect(halfWidth, 0, image.width() - halfWidth, halfHeight, TopRight);
        fill.fillRect(0, halfHeight, halfWidth, image.height() - halfHeight, BottomLeft);
        fill.fillRect(halfWidth, halfHeight, image.width() - halfWidth, image.height() - halfHeight,
                      BottomRight);
        fill.end();
        image.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(0, 0, image);
    }
};

// The connection Qt itself uses. The server ties a grab to the client that made it, so only a
// release sent through this connection can end a grab the program holds.
xcb_connection_t *OwnConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Another program on the same display.
class OtherProgram {
public:
    // To the server a second connection is a separate client, so its grabs compete with the
    // picker's although both live in one process. The display comes from the environment, and the
    // root window is that of its first screen.
    OtherProgram()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {}
    ~OtherProgram() { xcb_disconnect(m_connection); }

    // Whether it could take the pointer (or the keyboard); it gives back what it took.
    bool canGrab(bool pointer) const
    {
        const bool grabbed = grab(pointer);
        if (grabbed)
            letGo(pointer);
        return grabbed;
    }
    bool canGrabPointer() const { return canGrab(true); }
    bool canGrabKeyboard() const { return canGrab(false); }

    // Takes the pointer (or the keyboard) and keeps it until letGo().
    bool grab(bool pointer) const
    {
        // Waiting for the reply makes the result known on return. No reply counts as a failure,
        // and so does any status but success, such as the one for a device another client has
        // already grabbed.
        if (pointer) {
            ReplyPointer<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
                m_connection,
                xcb_grab_pointer(m_connection, 0, m_root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                 XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                nullptr));
            return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        }
        ReplyPointer<xcb_grab_keyboard_reply_t> reply(
            xcb_grab_keyboard_reply(m_connection,
                                    xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr));
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    }

    // Returns once the server has let go, so that the next program's grab cannot come first.
    void letGo(bool pointer) const
    {
        if (pointer)
            xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        else
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        // An ungrab has no reply of its own. The server handles the requests of one connection in
        // order, so the answer to this harmless query proves that the ungrab before it has been
        // carried out.
        ReplyPointer<xcb_get_input_focus_reply_t> roundTrip(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    QPoint pointer() const
    {
        // The position comes from the server, in its own pixels, so Qt's scaling and any pointer
        // event Qt has yet to handle play no part in it. Without a reply it is (-1, -1).
        ReplyPointer<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
        return reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
    }

    // Where a window's device pixel lies on the screen.
    QPoint onScreen(const QWidget *window, const QPoint &device) const
    {
        // The server knows where the window manager has really put the window, and answers in the
        // same coordinates as pointer(), so the two can be compared directly.
        ReplyPointer<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
            m_connection,
            xcb_translate_coordinates(m_connection, static_cast<xcb_window_t>(window->winId()), m_root,
                                      static_cast<std::int16_t>(device.x()),
                                      static_cast<std::int16_t>(device.y())),
            nullptr));
        return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

bool Xdotool(const QStringList &arguments)
{
    // Blocks until xdotool has exited. A program that cannot be started gives -2 and a crash -1,
    // so both count as failures like a nonzero exit code. Success means only that the input was
    // sent, so callers still wait for its effect.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Looked up afresh at each call, and null when there is none, so the tests accept a loupe that has
// been destroyed as well as one that is merely hidden.
QWidget *Loupe()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("picLoupe"))
            return widget;
    return nullptr;
}

} // namespace

// init() gives each test a new window and picker, while m_other stays connected for the whole run.
// startPick() brings a test to the point where the picker holds both grabs; m_other, being a
// separate client, can then tell whether they have been released.
class X11ColourPickerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pick_data();
    void pick();
    void loupeShowsWhatAClickWouldTakeBesideThePointer();
    void losingAGrabGivesUpAndReleasesTheOther_data();
    void losingAGrabGivesUpAndReleasesTheOther();
    void aGrabHeldElsewhereForAMomentIsWaitedFor();
    void aGrabHeldElsewhereForGoodGivesUpHoldingNothing_data();
    void aGrabHeldElsewhereForGoodGivesUpHoldingNothing();
    // Last: it ends the event loop for good.
    void quittingReleasesTheGrabs();

private:
    // Starts a pick with the pointer on the last top-left pixel of the quadrants.
    void startPick();

    std::unique_ptr<Quadrants> m_quadrants;
    std::unique_ptr<X11ColourPicker> m_picker;
    std::unique_ptr<QSignalSpy> m_picked, m_cancelled;
    OtherProgram m_other;
};

void X11ColourPickerTest::init()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_quadrants = std::make_unique<Quadrants>();
    m_quadrants->show();
    // The first window of a fresh session waits on the window manager, which on a loaded
    // machine has been seen to take over the default five seconds.
    QVERIFY(QTest::qWaitForWindowExposed(m_quadrants.get(), 30000));
    m_picker = std::make_unique<X11ColourPicker>();
    m_picked = std::make_unique<QSignalSpy>(m_picker.get(), &X11ColourPicker::picked);
    m_cancelled = std::make_unique<QSignalSpy>(m_picker.get(), &X11ColourPicker::cancelled);
}

void X11ColourPickerTest::cleanup()
{
    // The spies go before the picker they watch, and the picker before the window it was picking
    // from.
    m_picked.reset();
    m_cancelled.reset();
    m_picker.reset();
    m_quadrants.reset();
}

void X11ColourPickerTest::startPick()
{
    // At a ratio of 1 this is pixel (99, 99) of the window. Its neighbours to the right, below and
    // diagonally each have another colour, so a single step of an arrow key shows in the colour
    // taken.
    const QSize device = m_quadrants->size() * m_quadrants->devicePixelRatioF();
    const QPoint lastTopLeft =
        m_other.onScreen(m_quadrants.get(), QPoint(device.width() / 2 - 1, device.height() / 2 - 1));
    QVERIFY(Xdotool(
        {QStringLiteral("mousemove"), QString::number(lastTopLeft.x()), QString::number(lastTopLeft.y())}));
    QTRY_COMPARE(m_other.pointer(), lastTopLeft);
    // Both devices have to be free beforehand, or the failed probes after the start would not
    // prove that it was the picker that took them.
    QVERIFY(m_other.canGrabPointer() && m_other.canGrabKeyboard());

    m_picker->start();
    QVERIFY(m_picker->isPicking());
    // The loupe comes up once both grabs are held; probing them before that would take
    // them from under the picker's next attempt.
    QTRY_VERIFY(Loupe() && Loupe()->isVisible());
    QVERIFY(!m_other.canGrabPointer());
    QVERIFY(!m_other.canGrabKeyboard());
    // The pick must still be open, so that the single signal the tests wait for afterwards is the
    // result of their own input.
    QCOMPARE(m_picked->count() + m_cancelled->count(), 0);
}

void X11ColourPickerTest::pick_data()
{
    // Each action is the argument list of one xdotool call, such as "key" and "Right". They run in
    // order, and the last one of a row is what ends the pick.
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<QColor>("taken"); // invalid: cancelled

    const auto key = [](const char *name) {
        return QStringList{QStringLiteral("key"), QString::fromLatin1(name)};
    };
    const auto click = [](int button) {
        return QStringList{QStringLiteral("click"), QString::number(button)};
    };
    QTest::newRow("a left click takes the pixel under the pointer") << Actions{click(1)} << TopLeft;
    QTest::newRow("Enter takes the pixel under the pointer") << Actions{key("Return")} << TopLeft;
    QTest::newRow("keypad Enter too") << Actions{key("KP_Enter")} << TopLeft;
    QTest::newRow("Right moves one device pixel") << Actions{key("Right"), key("Return")} << TopRight;
    QTest::newRow("Down moves one device pixel") << Actions{key("Down"), key("Return")} << BottomLeft;
    // At a ratio of 1 the pointer goes from (99, 99) by way of (100, 99) to (100, 100), the first
    // pixel of the bottom-right colour.
    QTest::newRow("Right and Down, then a click")
        << Actions{key("Right"), key("Down"), click(1)} << BottomRight;
    QTest::newRow("Right then Left comes back")
        << Actions{key("Right"), key("Left"), key("Return")} << TopLeft;
    QTest::newRow("Down then Up comes back") << Actions{key("Down"), key("Up"), key("Return")} << TopLeft;
    // The top-left colour shows that the pointer has not moved, and that the pick stayed open
    // until Return.
    QTest::newRow("other keys do nothing") << Actions{key("a"), key("space"), key("Return")} << TopLeft;
    QTest::newRow("Esc gives up") << Actions{key("Escape")} << QColor();
    QTest::newRow("a right click gives up") << Actions{click(3)} << QColor();
    QTest::newRow("arrows, then Esc, still gives up") << Actions{key("Right"), key("Escape")} << QColor();
}

void X11ColourPickerTest::pick()
{
    QFETCH(Actions, actions);
    QFETCH(QColor, taken);
    startPick();
    // Looked up by the last argument of an action. Clicks and the other keys are not in the table,
    // so the loop does not wait for the pointer after them.
    const QHash<QString, QPoint> steps{{QStringLiteral("Left"), {-1, 0}},
                                       {QStringLiteral("Right"), {1, 0}},
                                       {QStringLiteral("Up"), {0, -1}},
                                       {QStringLiteral("Down"), {0, 1}}};
    for (const QStringList &action : actions) {
        const QPoint before = m_other.pointer();
        QVERIFY(Xdotool(action));
        // As a user would, who sees the pointer move before clicking.
        if (steps.contains(action.last()))
            QTRY_COMPARE(m_other.pointer(), before + steps.value(action.last()));
    }

    // Waiting for the sum ends at whichever signal comes, so a wrong outcome fails at once in the
    // checks below instead of running into the timeout.
    QTRY_COMPARE(m_picked->count() + m_cancelled->count(), 1);
    if (taken.isValid()) {
        QCOMPARE(m_picked->count(), 1);
        QCOMPARE(m_picked->first().first().value<QColor>(), taken);
    } else {
        QCOMPARE(m_cancelled->count(), 1);
    }
    QVERIFY(!m_picker->isPicking());
    // These probes do not wait: the grabs must already be back when the signal has been seen. Only
    // the loupe is given time to disappear.
    QVERIFY(m_other.canGrabPointer());
    QVERIFY(m_other.canGrabKeyboard());
    QTRY_VERIFY(!Loupe() || !Loupe()->isVisible());
}

void X11ColourPickerTest::loupeShowsWhatAClickWouldTakeBesideThePointer()
{
    startPick();
    QTRY_VERIFY(Loupe() && Loupe()->isVisible());
    auto *code = Loupe()->findChild<QLabel *>(QStringLiteral("lblLoupeCode"));
    QVERIFY(code);
    // The code is that of the top-left colour; one step to the right must change it to that of the
    // top-right one.
    QTRY_COMPARE(code->text(), QStringLiteral("#123456"));
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Right")}));
    QTRY_COMPARE(code->text(), QStringLiteral("#ABCDEF"));

    // The loupe must not hide the pixel it magnifies.
    const QPoint pointer = m_other.pointer();
    // Position and size are both in device pixels, like the pointer. The margin makes a loupe that
    // comes too near fail as well: with the pointer at x = 99, a left edge at 105 is moved out to
    // 97, and the pointer counts as covered if its height matches too.
    const QRect loupe(m_other.onScreen(Loupe(), {}), Loupe()->size() * Loupe()->devicePixelRatioF());
    QVERIFY2(!loupe.adjusted(-8, -8, 8, 8).contains(pointer), "the loupe covers the pointer");
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_COMPARE(m_cancelled->count(), 1);
}

void X11ColourPickerTest::losingAGrabGivesUpAndReleasesTheOther_data()
{
    QTest::addColumn<bool>("pointer");
    // Qt lets go of whatever its connection holds when it closes a menu, say.
    QTest::newRow("the program's connection lets go of the keyboard") << false;
    QTest::newRow("the program's connection lets go of the pointer") << true;
}

void X11ColourPickerTest::losingAGrabGivesUpAndReleasesTheOther()
{
    QFETCH(bool, pointer);
    startPick();
    if (pointer)
        xcb_ungrab_pointer(OwnConnection(), XCB_CURRENT_TIME);
    else
        xcb_ungrab_keyboard(OwnConnection(), XCB_CURRENT_TIME);
    // xcb only queues a request, so without the flush the ungrab could stay in the buffer while
    // the test waits for its effect.
    xcb_flush(OwnConnection());

    QTRY_COMPARE(m_cancelled->count(), 1);
    QCOMPARE(m_picked->count(), 0);
    // The test has released only one of the two devices, so finding both free shows that the
    // picker let go of the other.
    QVERIFY(m_other.canGrabPointer());
    QVERIFY(m_other.canGrabKeyboard());
}

void X11ColourPickerTest::aGrabHeldElsewhereForAMomentIsWaitedFor()
{
    QVERIFY(m_other.grab(false));
    // The first attempt is made at once, and fails.
    m_picker->start();
    QVERIFY(m_picker->isPicking());
    QVERIFY(!Loupe() || !Loupe()->isVisible());
    // No event loop has run since start(), so the keyboard is free again before the picker can
    // make a later attempt, and it is that attempt which has to bring up the loupe.
    m_other.letGo(false);

    QTRY_VERIFY(Loupe() && Loupe()->isVisible());
    QVERIFY(!m_other.canGrabPointer());
    QVERIFY(!m_other.canGrabKeyboard());
    QVERIFY(Xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    QTRY_COMPARE(m_cancelled->count(), 1);
    QCOMPARE(m_picked->count(), 0);
}

void X11ColourPickerTest::aGrabHeldElsewhereForGoodGivesUpHoldingNothing_data()
{
    QTest::addColumn<bool>("pointer");
    QTest::newRow("another program holds the keyboard") << false;
    QTest::newRow("another program holds the pointer") << true;
}

void X11ColourPickerTest::aGrabHeldElsewhereForGoodGivesUpHoldingNothing()
{
    QFETCH(bool, pointer);
    QVERIFY(m_other.grab(pointer));
    QSignalSpy failed(m_picker.get(), &X11ColourPicker::failed);
    m_picker->start();
    // The picker keeps trying for a while before it gives up, so the wait is longer than the five
    // seconds QTRY_COMPARE allows.
    QTRY_COMPARE_WITH_TIMEOUT(m_cancelled->count(), 1, 20000);
    QCOMPARE(m_picked->count(), 0);
    // The user is told why, before the pick ends.
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("another program holds")));
    QVERIFY(!m_picker->isPicking());
    QVERIFY(!Loupe() || !Loupe()->isVisible());

    // The half it could take, it gave back: the user's other hand is free all along.
    QVERIFY2(m_other.canGrab(!pointer),
             pointer ? "the keyboard is left grabbed" : "the pointer is left grabbed");
    // The grab left now is the test's own. Once it is gone, both devices must be free, which shows
    // that the picker holds neither.
    m_other.letGo(pointer);
    QVERIFY(m_other.canGrabPointer());
    QVERIFY(m_other.canGrabKeyboard());
}

void X11ColourPickerTest::quittingReleasesTheGrabs()
{
    startPick();
    // Queued before exec(), since a quit() called with no event loop running would have no effect.
    // The loop then ends almost at once, with the pick still open.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    // The picker still exists here, as cleanup() runs only after the test, so it is the quitting
    // that must have released the grabs and not the picker's destruction.
    QVERIFY(m_other.canGrabPointer());
    QVERIFY(m_other.canGrabKeyboard());
    QVERIFY(!Loupe() || !Loupe()->isVisible());
}

QTEST_MAIN(X11ColourPickerTest)
#include "x11colourpicker_test.moc"
