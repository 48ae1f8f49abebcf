// Runs on a private session bus (dbus-run-session), where FakePortal stands in for the
// desktop portal.

#include "fakeportal.h"
#include "portalcolourpicker.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
using Behaviour = FakePortal::Behaviour;
using Colour = FakePortal::Colour;
} // namespace

// Lets a test data column hold a Behaviour and QFETCH read it back. The macro has to stand outside
// the namespace.
Q_DECLARE_METATYPE(Behaviour)

class PortalColourPickerTest : public QObject {
    Q_OBJECT

private slots:
    // init() and cleanup() run around every data row. Each row therefore gets a new picker on a
    // bus without a portal, and the test itself calls publish() before it uses the picker.
    void init();
    void cleanup();

    void availability_data();
    void availability();
    void answer_data();
    void answer();
    void errors_data();
    void errors();
    void aSecondPickWhileTheFirstIsOpenTakesTheSecondAnswer();

private:
    // Puts a portal that behaves so on the bus, or none.
    void publish(const std::optional<Behaviour> &behaviour);

    // Stays null in the rows without a portal, so a test may use it only where its row publishes
    // one.
    std::unique_ptr<FakePortal> m_portal;
    // Declared after the portal and so destroyed before it, in the order cleanup() uses too.
    std::unique_ptr<PortalColourPicker> m_picker;
};

void PortalColourPickerTest::init()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    // Made before the portal is published, so the picker has to look for one when it is used, not
    // when it is constructed.
    m_picker = std::make_unique<PortalColourPicker>(QDBusConnection::sessionBus());
}

void PortalColourPickerTest::cleanup()
{
    m_picker.reset();
    m_portal.reset();
    // The next test must not find this one's portal.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.portal.Desktop")));
}

void PortalColourPickerTest::publish(const std::optional<Behaviour> &behaviour)
{
    if (!behaviour)
        return;
    m_portal = std::make_unique<FakePortal>(*behaviour);
    QVERIFY(m_portal->publish());
}

void PortalColourPickerTest::availability_data()
{
    QTest::addColumn<std::optional<Behaviour>>("portal");
    QTest::addColumn<bool>("enabled");
    // A part of the reason rather than the whole sentence, so its wording can change around it.
    QTest::addColumn<QString>("reasonSays");

    // The rows set versions 1, 2 and 4 around the limit: 2 and above can pick, 1 cannot.
    QTest::newRow("screenshot portal version 2 picks colours")
        << std::optional(Behaviour{}) << true << QString();
    QTest::newRow("a newer screenshot portal too")
        << std::optional(Behaviour{.version = 4}) << true << QString();
    QTest::newRow("version 1 came before PickColor")
        << std::optional(Behaviour{.version = 1}) << false << QStringLiteral("too old");
    // The portal's name is on the bus here but the screenshot interface is not; in the next row
    // the name is missing as well. The two must give different reasons.
    QTest::newRow("a portal without a screenshot service")
        << std::optional(Behaviour{.version = std::nullopt}) << false
        << QStringLiteral("no screenshot service");
    QTest::newRow("no portal on the bus")
        << std::optional<Behaviour>() << false << QStringLiteral("No desktop portal");
    // Nothing ever arrives in this row, so only the limit given to checkAvailability() can end the
    // wait.
    QTest::newRow("a portal that never answers")
        << std::optional(Behaviour{.answersVersion = false}) << false << QStringLiteral("did not answer");
}

void PortalColourPickerTest::availability()
{
    QFETCH(std::optional<Behaviour>, portal);
    QFETCH(bool, enabled);
    QFETCH(QString, reasonSays);
    publish(portal);

    QSignalSpy changed(m_picker.get(), &PortalColourPicker::availabilityChanged);
    // The short limit lets the row with the silent portal finish well within the time QTRY_COMPARE
    // waits.
    m_picker->checkAvailability(500);
    // Asking must not wait for the answer.
    QVERIFY(!m_picker->availability().enabled);
    // While the question is open the picker is disabled but already has a reason to show.
    QVERIFY(!m_picker->availability().reason.isEmpty());
    QCOMPARE(changed.count(), 0);

    QTRY_COMPARE(changed.count(), 1);
    const PickerAvailability availability = m_picker->availability();
    QCOMPARE(availability.enabled, enabled);
    // A reason is there exactly when the picker is disabled.
    QCOMPARE(availability.reason.isEmpty(), enabled);
    QVERIFY2(availability.reason.contains(reasonSays), qPrintable(availability.reason));
}

void PortalColourPickerTest::answer_data()
{
    QTest::addColumn<Behaviour>("portal");
    QTest::addColumn<QColor>("taken"); // invalid: cancelled

    QTest::newRow("the colour the portal returns") << Behaviour{} << QColor(0x12, 0x34, 0x56);
    // 0.5 * 255 is 127.5 and rounds up to 128, 0.999 * 255 is 254.7 and gives 255, 0.001 * 255 is
    // 0.26 and gives 0. Cutting off the fraction would give 127 and 254 instead.
    QTest::newRow("components rounded to the nearest of 256 steps")
        << Behaviour{.colour = Colour{0.5, 0.999, 0.001}} << QColor(128, 255, 0);
    QTest::newRow("components outside 0 to 1 held at the ends")
        << Behaviour{.colour = Colour{1.5, -0.25, 1.0}} << QColor(255, 0, 255);
    // The answer comes under a request name of the portal's choosing, so the picker cannot rely on
    // one it worked out before the call.
    QTest::newRow("an older portal naming the request itself")
        << Behaviour{.ownRequestName = true} << QColor(0x12, 0x34, 0x56);
    QTest::newRow("the user cancels in the portal") << Behaviour{.response = 1} << QColor();
    QTest::newRow("the portal fails") << Behaviour{.response = 2} << QColor();
    QTest::newRow("success without a colour") << Behaviour{.colour = std::nullopt} << QColor();
    // NaN fails every comparison, so holding it between 0 and 1 is no help; it has to be
    // recognised and treated as no colour.
    QTest::newRow("a colour that is not a number") << Behaviour{.colour = Colour{qQNaN(), 0, 0}} << QColor();
}

void PortalColourPickerTest::answer()
{
    QFETCH(Behaviour, portal);
    QFETCH(QColor, taken);
    publish(portal);

    QSignalSpy picked(m_picker.get(), &PortalColourPicker::picked);
    QSignalSpy cancelled(m_picker.get(), &PortalColourPicker::cancelled);
    // Must return with the pick still open: the two checks below see it as picking and without an
    // outcome.
    m_picker->start();
    QVERIFY(m_picker->isPicking());
    QCOMPARE(picked.count() + cancelled.count(), 0);

    // The sum ends the wait on either signal, so a wrong outcome fails at once below instead of
    // running into the time limit.
    QTRY_COMPARE(picked.count() + cancelled.count(), 1);
    QVERIFY(!m_picker->isPicking());
    QCOMPARE(m_portal->pickCalls(), 1);
    if (taken.isValid()) {
        QCOMPARE(picked.count(), 1);
        // QColor compares components of 16 bits. One made directly from the fraction 0.5 holds
        // 0x8000, while 128 is stored as 0x8080, so the picker has to round to 8 bits first.
        QCOMPARE(picked.first().first().value<QColor>(), taken);
    } else {
        QCOMPARE(cancelled.count(), 1);
    }
    // Nothing more comes later.
    QTest::qWait(100);
    QCOMPARE(picked.count() + cancelled.count(), 1);
}

void PortalColourPickerTest::errors_data()
{
    QTest::addColumn<std::optional<Behaviour>>("portal");
    QTest::addColumn<bool>("withdrawn"); // the portal leaves the bus while its picker is open

    QTest::newRow("no portal on the bus") << std::optional<Behaviour>() << false;
    QTest::newRow("a portal without a screenshot service")
        << std::optional(Behaviour{.version = std::nullopt}) << false;
    // This portal takes the call and never answers it, so its leaving the bus is all that can end
    // the pick.
    QTest::newRow("the portal leaves with its picker open")
        << std::optional(Behaviour{.response = std::nullopt}) << true;
}

void PortalColourPickerTest::errors()
{
    QFETCH(std::optional<Behaviour>, portal);
    QFETCH(bool, withdrawn);
    publish(portal);

    QSignalSpy picked(m_picker.get(), &PortalColourPicker::picked);
    QSignalSpy cancelled(m_picker.get(), &PortalColourPicker::cancelled);
    m_picker->start();
    if (withdrawn) {
        // The call must have arrived before the portal leaves, or this would only repeat the row
        // without a portal.
        QTRY_COMPARE(m_portal->pickCalls(), 1);
        m_portal->withdraw();
    }
    // An error ends as a cancelled pick, so whoever waits for an outcome gets one.
    QTRY_COMPARE(cancelled.count(), 1);
    QCOMPARE(picked.count(), 0);
    QVERIFY(!m_picker->isPicking());
}

void PortalColourPickerTest::aSecondPickWhileTheFirstIsOpenTakesTheSecondAnswer()
{
    // The fake leaves the first call open and answers from the second on.
    publish(Behaviour{.unansweredPicks = 1});
    QSignalSpy picked(m_picker.get(), &PortalColourPicker::picked);
    QSignalSpy cancelled(m_picker.get(), &PortalColourPicker::cancelled);
    m_picker->start();
    // Makes sure the first call is the one left unanswered before the second goes out.
    QTRY_COMPARE(m_portal->pickCalls(), 1);
    m_picker->start();
    QTRY_COMPARE(picked.count() + cancelled.count(), 1);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().value<QColor>(), QColor(0x12, 0x34, 0x56));
    // The second start() sends a call of its own instead of waiting on the first, and the pick
    // given up for it is not reported as cancelled.
    QCOMPARE(m_portal->pickCalls(), 2);
    QCOMPARE(cancelled.count(), 0);
}

QTEST_GUILESS_MAIN(PortalColourPickerTest)
#include "portalcolourpicker_test.moc"
