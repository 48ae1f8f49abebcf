#include "portalcolourpicker.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// PickColor came with version 2 of the screenshot portal.
constexpr uint PickColorVersion = 2;

// The portal's colour components run from 0 to 1.
std::optional<int> EightBit(double component)
{
    if (!std::isfinite(component))
        return std::nullopt;
    return std::clamp(static_cast<int>(std::lround(component * 255.0)), 0, 255);
}

std::optional<QColor> ColourOf(const QVariant &value)
{
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double red = 0, green = 0, blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    const auto r = EightBit(red), g = EightBit(green), b = EightBit(blue);
    if (!r || !g || !b)
        return std::nullopt;
    return QColor(*r, *g, *b);
}

} // namespace

PortalColourPicker::PortalColourPicker(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    // A portal that goes away takes its open picker with it: no answer will come.
    if (m_bus.isConnected()) {
        auto *watcher =
            new QDBusServiceWatcher(PortalService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
            if (isPicking())
                finish({});
        });
    }
}

PortalColourPicker::~PortalColourPicker()
{
    stopListening();
}

void PortalColourPicker::checkAvailability(int timeoutMs)
{
    if (m_state != State::Unknown)
        return;
    if (!m_bus.isConnected())
        return setUnavailable(tr("Picking a colour from the screen needs the desktop portal, and there is "
                                 "no D-Bus session bus to reach it."));
    m_state = State::Checking;
    auto message = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << ScreenshotInterface << QStringLiteral("version");
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, timeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &PortalColourPicker::versionAnswered);
}

void PortalColourPicker::versionAnswered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError()) {
        const QDBusError error = reply.error();
        switch (error.type()) {
        case QDBusError::ServiceUnknown:
            return setUnavailable(tr("No desktop portal is running here, and on this desktop only the portal "
                                     "can read the screen."));
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
            return setUnavailable(tr("The desktop portal did not answer when asked for its colour picker."));
        case QDBusError::UnknownObject:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownProperty:
        case QDBusError::UnknownMethod:
        case QDBusError::InvalidArgs:
            return setUnavailable(tr("The desktop portal here has no screenshot service, which picking a "
                                     "colour needs."));
        default:
            return setUnavailable(
                tr("The desktop portal could not be asked for its colour picker: %1").arg(error.message()));
        }
    }
    const uint version = reply.value().variant().toUInt();
    if (version < PickColorVersion)
        return setUnavailable(tr("The desktop portal here is too old to pick colours."));
    m_state = State::Available;
    m_reason.clear();
    emit availabilityChanged();
}

void PortalColourPicker::setUnavailable(const QString &reason)
{
    m_state = State::Unavailable;
    m_reason = reason;
    emit availabilityChanged();
}

PickerAvailability PortalColourPicker::availability() const
{
    switch (m_state) {
    case State::Available:
        return {true, {}};
    case State::Unavailable:
        return {false, m_reason};
    case State::Unknown:
    case State::Checking:
        break;
    }
    return {false, tr("Still asking the desktop portal whether it can pick colours.")};
}

void PortalColourPicker::start()
{
    stopListening();
    const QString token = QStringLiteral("colourforge%1").arg(++m_requestCount);
    // The portal answers on a request object named after the caller and the token. Listening
    // before asking means an answer that comes at once is not missed.
    QString sender = m_bus.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listenTo(QStringLiteral("%1/request/%2/%3").arg(PortalPath, sender, token));

    auto message = QDBusMessage::createMethodCall(PortalService, PortalPath, ScreenshotInterface,
                                                  QStringLiteral("PickColor"));
    message << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    call->setProperty("requestPath", m_requestPath);
    connect(call, &QDBusPendingCallWatcher::finished, this, &PortalColourPicker::pickAnswered);
}

void PortalColourPicker::pickAnswered(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // The answer to a request given up since.
    if (call->property("requestPath").toString() != m_requestPath || !isPicking())
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError())
        return finish({});
    // Older portals chose the request object's name themselves.
    const QString handle = reply.value().path();
    if (handle != m_requestPath) {
        stopListening();
        listenTo(handle);
    }
}

void PortalColourPicker::requestResponded(uint response, const QVariantMap &results)
{
    // 0 is success; 1 the user cancelled; 2 anything else.
    std::optional<QColor> colour;
    if (response == 0)
        colour = ColourOf(results.value(QStringLiteral("color")));
    finish(colour.value_or(QColor()));
}

void PortalColourPicker::listenTo(const QString &requestPath)
{
    m_requestPath = requestPath;
    m_bus.connect(PortalService, m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                  SLOT(requestResponded(uint, QVariantMap)));
}

void PortalColourPicker::stopListening()
{
    if (m_requestPath.isEmpty())
        return;
    m_bus.disconnect(PortalService, m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(requestResponded(uint, QVariantMap)));
    m_requestPath.clear();
}

void PortalColourPicker::finish(const QColor &colour)
{
    stopListening();
    if (colour.isValid())
        emit picked(colour);
    else
        emit cancelled();
}
