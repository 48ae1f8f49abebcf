#pragma once

#include "pickeravailability.h"

#include <QColor>
#include <QObject>

class PortalColourPicker;
class X11ColourPicker;

// Picks the colour of one pixel from anywhere on the screen, the way the platform allows:
// on X11 with grabs and a loupe of its own (X11ColourPicker), elsewhere through the desktop
// portal's colour picker (PortalColourPicker), which is the only way on Wayland. An X11
// program inside a Wayland session sees only the X11 windows on its root window, so there
// the portal is used too.
//
// Exactly one of picked and cancelled follows each start that was not refused, never
// within start itself.
class ScreenColourPicker : public QObject {
    Q_OBJECT

public:
    explicit ScreenColourPicker(QObject *parent = nullptr);
    ~ScreenColourPicker() override;

    // Starts finding out whether picking works here, where that takes asking another
    // program; availabilityChanged follows. Early, so that a menu can show the answer.
    void prepare();
    PickerAvailability availability() const;
    bool isPicking() const;

    void start();

signals:
    void availabilityChanged();
    // 8-bit sRGB as the screen shows it.
    void picked(const QColor &colour);
    void cancelled();
    void failed(const QString &reason);

private:
    PortalColourPicker *portal();

    X11ColourPicker *m_x11 = nullptr;
    PortalColourPicker *m_portal = nullptr;
};
