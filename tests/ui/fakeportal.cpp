/*
 * Plays the screenshot portal on the session bus through a connection of its own, so that callers
 * meet it as a separate peer. publish() must succeed before a call can arrive by the portal's
 * name; from then on handleMessage() answers version queries and hands colour picks to
 * answerPick(), which replies with a request path and then may signal the result on it. The
 * behaviour is fixed at construction, so the lock has only the pick counter to protect.
 */
#include "fakeportal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace {
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
} // namespace

FakePortal::FakePortal(const Behaviour &behaviour)
    : m_behaviour(behaviour)
    , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fakeportal")))
{}

FakePortal::~FakePortal()
{
    withdraw();
    QDBusConnection::disconnectFromBus(QStringLiteral("fakeportal"));
}

bool FakePortal::publish()
{
    // The object is registered before the name, so a client that sees the name appear finds the
    // object answering. If the name is refused, the object stays registered until withdraw().
    return m_bus.isConnected() && m_bus.registerVirtualObject(PortalPath, this) &&
           m_bus.registerService(PortalService);
}

void FakePortal::withdraw()
{
    m_bus.unregisterService(PortalService);
    m_bus.unregisterObject(PortalPath);
}

int FakePortal::pickCalls() const
{
    QMutexLocker locker(&m_lock);
    return m_pickCalls;
}

QString FakePortal::introspect(const QString &) const
{
    return {};
}

bool FakePortal::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.path() != PortalPath)
        return false;
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
        message.member() == QLatin1String("Get")) {
        // Handled but unanswered: true keeps Qt from sending an error reply, so the caller waits
        // until its own timeout.
        if (!m_behaviour.answersVersion)
            return true;
        const QVariantList arguments = message.arguments();
        if (m_behaviour.version && arguments.value(0) == ScreenshotInterface &&
            arguments.value(1) == QLatin1String("version"))
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*m_behaviour.version))));
        else
            connection.send(
                message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("no such interface")));
        return true;
    }
    if (message.interface() == ScreenshotInterface && message.member() == QLatin1String("PickColor") &&
        m_behaviour.version) {
        answerPick(message, connection);
        return true;
    }
    connection.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method")));
    return true;
}

void FakePortal::answerPick(const QDBusMessage &message, const QDBusConnection &connection)
{
    QString requestPath;
    bool unanswered = false;
    {
        QMutexLocker locker(&m_lock);
        ++m_pickCalls;
        // A unique name such as :1.42 becomes 1_42 in the request path, the form in which a caller
        // can work it out beforehand.
        QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = m_behaviour.ownRequestName
                                  ? QStringLiteral("portal%1").arg(m_pickCalls)
                                  : qdbus_cast<QVariantMap>(message.arguments().value(1))
                                        .value(QStringLiteral("handle_token"))
                                        .toString();
        requestPath = QStringLiteral("%1/request/%2/%3").arg(PortalPath, sender, token);
        // Compared after the increment: with unansweredPicks at 2, calls 1 and 2 get no Response
        // and call 3 can.
        unanswered = m_pickCalls <= m_behaviour.unansweredPicks;
    }
    // The reply goes out before the signal, since a caller whose token was ignored learns the
    // request path only here.
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(requestPath))));
    if (!m_behaviour.response || unanswered)
        return;

    QVariantMap results;
    if (m_behaviour.colour) {
        QDBusArgument colour;
        colour.beginStructure();
        colour << m_behaviour.colour->red << m_behaviour.colour->green << m_behaviour.colour->blue;
        colour.endStructure();
        results.insert(QStringLiteral("color"), QVariant::fromValue(colour));
    }
    auto response = QDBusMessage::createTargetedSignal(message.service(), requestPath,
                                                       QStringLiteral("org.freedesktop.portal.Request"),
                                                       QStringLiteral("Response"));
    response << *m_behaviour.response << results;
    connection.send(response);
}
