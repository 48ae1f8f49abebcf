/*
 * Picks a screen colour through the desktop portal over D-Bus, without blocking. checkAvailability
 * asks for the portal's version once and settles the state that availability reports. start sends
 * PickColor and predicts the path of the request object; the colour comes as a Response signal on
 * that object, which can arrive before or after the call's own reply. Both orders end in finish,
 * which emits picked or cancelled and forgets the request.
 */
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
    // lround has no meaningful result for NaN or infinity, so these give no colour.
    if (!std::isfinite(component))
        return std::nullopt;
    // 0.5 gives 127.5, rounded to 128; 1.2 gives 306, held to 255.
    return std::clamp(static_cast<int>(std::lround(component * 255.0)), 0, 255);
}

std::optional<QColor> ColourOf(const QVariant &value)
{
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    // const picks the reading overloads of beginStructure and endStructure; on a non-const
    // argument the writing ones would be called.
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
        // Every request's answer, whatever the request object's name: which one is ours is
        // known for sure only once PickColor has returned, and its answer may come first.
        m_bus.connect(PortalService, QString(), RequestInterface, QStringLiteral("Response"), this,
                      SLOT(requestResponded(uint, QVariantMap, QDBusMessage)));
        auto *watcher =
            new QDBusServiceWatcher(PortalService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        // A restart counts as well: the old owner is then set, and the open request went with it.
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &oldOwner, const QString &) {
                    // A portal started by the call itself is no reason to give up.
                    if (isPicking() && !oldOwner.isEmpty())
                        finish({});
                });
    }
}

PortalColourPicker::~PortalColourPicker() = default;

void PortalColourPicker::checkAvailability(int timeoutMs)
{
    // Asked once: after the first call the state is no longer Unknown, so later calls return here.
    if (m_state != State::Unknown)
        return;
    // Without a bus the answer comes at once: availabilityChanged is emitted before this method
    // returns, so listeners must be connected first.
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
    // A value that is no number reads as 0 and so counts as too old.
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
    // Both unsettled states share the text below, so the picker stays disabled until the portal
    // has answered.
    case State::Unknown:
    case State::Checking:
        break;
    }
    return {false, tr("Still asking the desktop portal whether it can pick colours.")};
}

void PortalColourPicker::start()
{
    // The count makes each token new, so a late answer to an earlier request has a different path.
    const QString token = QStringLiteral("colourforge%1").arg(++m_requestCount);
    // The portal answers on a request object named after the caller and the token.
    QString sender = m_bus.baseService();
    // The unique name :1.42 becomes 1_42, so the first request's path ends in
    // /request/1_42/colourforge1.
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath = QStringLiteral("%1/request/%2/%3").arg(PortalPath, sender, token);
    m_handleConfirmed = false;
    m_earlyResponse.reset();

    auto message = QDBusMessage::createMethodCall(PortalService, PortalPath, ScreenshotInterface,
                                                  QStringLiteral("PickColor"));
    message << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    // Kept with the call, as m_requestPath may belong to a newer request when the reply comes.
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
    // From here the path is the portal's own, so requestResponded stops keeping answers on other
    // paths.
    m_handleConfirmed = true;
    // Older portals chose the request object's name themselves, and may have answered on it
    // already.
    m_requestPath = reply.value().path();
    if (m_earlyResponse && m_earlyResponse->path == m_requestPath)
        takeResponse(m_earlyResponse->response, m_earlyResponse->results);
    m_earlyResponse.reset();
}

// Hears the answers on every request path. Connected in the constructor by name and argument types
// as text, so a change to either must be made there too.
void PortalColourPicker::requestResponded(uint response, const QVariantMap &results,
                                          const QDBusMessage &message)
{
    if (!isPicking())
        return;
    // On the predicted path the answer is taken even before PickColor has returned; finish then
    // clears the path, and pickAnswered passes the late reply over. On another path it is kept
    // until the reply tells whether it is ours.
    if (message.path() == m_requestPath)
        takeResponse(response, results);
    else if (!m_handleConfirmed)
        m_earlyResponse = EarlyResponse{message.path(), response, results};
}

void PortalColourPicker::takeResponse(uint response, const QVariantMap &results)
{
    // 0 is success; 1 the user cancelled; 2 anything else.
    std::optional<QColor> colour;
    // A success whose colour is missing or malformed ends as a cancelled pick, through the invalid
    // QColor.
    if (response == 0)
        colour = ColourOf(results.value(QStringLiteral("color")));
    finish(colour.value_or(QColor()));
}

void PortalColourPicker::finish(const QColor &colour)
{
    // Cleared before the signals: a slot that calls start at once sets a new path, which clearing
    // afterwards would wipe.
    m_requestPath.clear();
    m_earlyResponse.reset();
    if (colour.isValid())
        emit picked(colour);
    else
        emit cancelled();
}
