#pragma once

#include "pickeravailability.h"

#include <QColor>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;

// The desktop portal's colour picker (org.freedesktop.portal.Screenshot.PickColor), the
// only way to read the screen on Wayland. Every call is asynchronous: the portal shows its
// own picker and answers later with a Response signal on a request object, or never, if
// it goes away; the GUI thread never waits for it.
class PortalColourPicker : public QObject {
    Q_OBJECT

public:
    explicit PortalColourPicker(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalColourPicker() override;

    // Asks once whether the portal is there and can pick colours; availabilityChanged
    // follows with the answer, or when the portal does not answer within the timeout.
    void checkAvailability(int timeoutMs = 5000);
    PickerAvailability availability() const;
    bool isPicking() const { return !m_requestPath.isEmpty(); }

    // A second start while the portal still has one open abandons the first: a portal
    // that never answers must not leave the item dead.
    void start();

signals:
    void availabilityChanged();
    void picked(const QColor &colour);
    void cancelled();

private slots:
    // Connected by name: Qt D-Bus connects signals on the bus only that way.
    void requestResponded(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    enum class State { Unknown, Checking, Available, Unavailable };

    void versionAnswered(QDBusPendingCallWatcher *call);
    void pickAnswered(QDBusPendingCallWatcher *call);
    void takeResponse(uint response, const QVariantMap &results);
    void finish(const QColor &colour);
    void setUnavailable(const QString &reason);

    QDBusConnection m_bus;
    State m_state = State::Unknown;
    QString m_reason;
    QString m_requestPath;
    bool m_handleConfirmed = false;
    struct EarlyResponse {
        QString path;
        uint response;
        QVariantMap results;
    };
    std::optional<EarlyResponse> m_earlyResponse;
    unsigned m_requestCount = 0;
};
