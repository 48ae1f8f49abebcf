#pragma once

#include "pickeravailability.h"

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <memory>

class ColourLoupe;

// Picks a colour from anywhere on an X11 screen. For the pick it grabs the pointer, with a
// cross-hair cursor, and the keyboard on the root window, and reads the pixel under the
// pointer from the root window: the colour the user sees, other programs' windows included,
// in device pixels.
//
// The ways out, each of which releases both grabs before anything else happens:
// - a left click, or Enter, takes the pixel under the pointer (picked);
// - a right click, or Esc, gives up (cancelled);
// - losing either grab, which only this program's own connection can cause (Qt releases
//   what it thinks are its own grabs), gives up (cancelled);
// - the program quitting, or this object going away, gives up without a signal.
// A click is taken on the press; the grabs are kept until its release, so that the window
// under the pointer is not handed half a click.
class X11ColourPicker : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11ColourPicker(QObject *parent = nullptr);
    ~X11ColourPicker() override;

    // True when the program runs on X11.
    static bool Usable();
    PickerAvailability availability() const;
    bool isPicking() const { return m_stage != Stage::Idle; }

    void start();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void picked(const QColor &colour);
    void cancelled();
    // Before cancelled, when the pick could not even start; the reason is for the user.
    void failed(const QString &reason);

private:
    enum class Stage { Idle, Grabbing, Picking, AwaitingRelease };
    struct Session;

    void tryGrab();
    bool handleEvent(std::uint8_t type, const void *event);
    void pointerMoved(const QPoint &position);
    void updateLoupe();
    void take(const QPoint &position, std::uint8_t releaseButton);
    void giveUp(std::uint8_t releaseButton);
    void finish();
    void release();

    Stage m_stage = Stage::Idle;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ColourLoupe> m_loupe;
    QColor m_outcome;
    int m_grabAttempts = 0;
    bool m_loupeUpdateQueued = false;
};
