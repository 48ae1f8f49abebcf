#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QString>

#include <optional>

// A stand-in for the desktop portal on the test's private session bus: it owns the
// portal's name on a connection of its own and answers as it is told. Qt D-Bus calls it on
// its own thread, hence the lock.
class FakePortal : public QDBusVirtualObject {
public:
    struct Colour {
        double red, green, blue;
    };
    struct Behaviour {
        // The screenshot portal's version; none: the portal has no screenshot service.
        std::optional<uint> version = 2;
        bool answersVersion = true;
        // The Response: 0 success, 1 cancelled by the user, 2 failed; none: never answers.
        std::optional<uint> response = 0;
        std::optional<Colour> colour = Colour{0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0};
        // An older portal names the request itself instead of using the caller's token.
        bool ownRequestName = false;
        // So many pick calls get no Response at all, the user still choosing.
        int unansweredPicks = 0;
    };

    explicit FakePortal(const Behaviour &behaviour);
    ~FakePortal() override;

    // Takes the portal's name on the bus; false if it could not.
    bool publish();
    void withdraw();
    int pickCalls() const;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    void answerPick(const QDBusMessage &message, const QDBusConnection &connection);

    const Behaviour m_behaviour;
    QDBusConnection m_bus;
    mutable QMutex m_lock;
    int m_pickCalls = 0;
};
