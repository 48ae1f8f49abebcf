// Away from X11 the picker goes through the desktop portal. Runs on a private session bus
// (dbus-run-session) offscreen, and as a Wayland client of weston (tests/e2e).

#include "fakeportal.h"
#include "screencolourpicker.h"

#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Each test makes its own picker, while the portal belongs to the fixture, so that cleanup() can
// take it off the bus even when a failed check has left the test early.
class ScreenColourPickerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void withAPortalItPicksThroughIt();
    void withoutAPortalItSaysWhyAndGivesUpAtOnce();

private:
    std::unique_ptr<FakePortal> m_portal;
};

void ScreenColourPickerTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() != QLatin1String("xcb"), "X11 has a picker of its own");
    // With WAYLAND_DISPLAY set the run is meant to be a Wayland client, so any other platform
    // fails here rather than passing without the compositor.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
}

void ScreenColourPickerTest::cleanup()
{
    m_portal.reset();
    // A name still registered would let the next test find a portal, and the test that needs none
    // would then fail.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.portal.Desktop")));
}

void ScreenColourPickerTest::withAPortalItPicksThroughIt()
{
    m_portal = std::make_unique<FakePortal>(FakePortal::Behaviour{});
    QVERIFY(m_portal->publish());
    ScreenColourPicker picker;
    // The spy is connected before prepare(), so that an answer given during the call is counted
    // too.
    QSignalSpy changed(&picker, &ScreenColourPicker::availabilityChanged);
    picker.prepare();
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(picker.availability().enabled);

    QSignalSpy picked(&picker, &ScreenColourPicker::picked);
    picker.start();
    QTRY_COMPARE(picked.count(), 1);
    // The three channels differ, so a swapped pair would show.
    QCOMPARE(picked.first().first().value<QColor>(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(m_portal->pickCalls(), 1);
}

void ScreenColourPickerTest::withoutAPortalItSaysWhyAndGivesUpAtOnce()
{
    ScreenColourPicker picker;
    QSignalSpy changed(&picker, &ScreenColourPicker::availabilityChanged);
    picker.prepare();
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(!picker.availability().enabled);
    QVERIFY2(picker.availability().reason.contains(QStringLiteral("portal")),
             qPrintable(picker.availability().reason));

    // Starting an unavailable picker has to end in one cancelled signal, so that a caller waiting
    // for the end of the pick gets one.
    QSignalSpy cancelled(&picker, &ScreenColourPicker::cancelled);
    picker.start();
    QTRY_COMPARE(cancelled.count(), 1);
    QVERIFY(!picker.isPicking());
}

QTEST_MAIN(ScreenColourPickerTest)
#include "screencolourpicker_test.moc"
