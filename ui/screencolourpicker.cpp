/*
 * Settles at construction whether the X11 picker is used, and passes the chosen picker's signals
 * on as its own. If m_x11 is null then, it stays null, and the portal picker is created by the
 * first prepare or start.
 */
#include "screencolourpicker.h"

#include "portalcolourpicker.h"
#include "x11colourpicker.h"

#include <QDBusConnection>

ScreenColourPicker::ScreenColourPicker(QObject *parent)
    : QObject(parent)
{
    if (X11ColourPicker::Usable() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        m_x11 = new X11ColourPicker(this);
        connect(m_x11, &X11ColourPicker::picked, this, &ScreenColourPicker::picked);
        connect(m_x11, &X11ColourPicker::cancelled, this, &ScreenColourPicker::cancelled);
        connect(m_x11, &X11ColourPicker::failed, this, &ScreenColourPicker::failed);
    }
}

// Both pickers are children of this object, so QObject deletes them.
ScreenColourPicker::~ScreenColourPicker() = default;

// The session bus is reached only when the portal is first needed, not while the window
// is being built.
PortalColourPicker *ScreenColourPicker::portal()
{
    if (!m_portal) {
        m_portal = new PortalColourPicker(QDBusConnection::sessionBus(), this);
        // The portal picker has no failed signal, so failed comes only from the X11 one.
        connect(m_portal, &PortalColourPicker::picked, this, &ScreenColourPicker::picked);
        connect(m_portal, &PortalColourPicker::cancelled, this, &ScreenColourPicker::cancelled);
        connect(m_portal, &PortalColourPicker::availabilityChanged, this,
                &ScreenColourPicker::availabilityChanged);
    }
    return m_portal;
}

void ScreenColourPicker::prepare()
{
    // The X11 picker can be asked directly, so no availabilityChanged follows in that case.
    if (!m_x11)
        portal()->checkAvailability();
}

PickerAvailability ScreenColourPicker::availability() const
{
    if (m_x11)
        return m_x11->availability();
    // Tests the pointer instead of calling portal(), so that a mere query does not connect to the
    // bus.
    if (m_portal)
        return m_portal->availability();
    return {false, tr("Still asking the desktop portal whether it can pick colours.")};
}

bool ScreenColourPicker::isPicking() const
{
    return m_x11 ? m_x11->isPicking() : m_portal && m_portal->isPicking();
}

void ScreenColourPicker::start()
{
    if (m_x11)
        m_x11->start();
    else
        portal()->start();
}
