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
    } else {
        m_portal = new PortalColourPicker(QDBusConnection::sessionBus(), this);
        connect(m_portal, &PortalColourPicker::picked, this, &ScreenColourPicker::picked);
        connect(m_portal, &PortalColourPicker::cancelled, this, &ScreenColourPicker::cancelled);
        connect(m_portal, &PortalColourPicker::availabilityChanged, this,
                &ScreenColourPicker::availabilityChanged);
    }
}

ScreenColourPicker::~ScreenColourPicker() = default;

void ScreenColourPicker::prepare()
{
    if (m_portal)
        m_portal->checkAvailability();
}

PickerAvailability ScreenColourPicker::availability() const
{
    return m_x11 ? m_x11->availability() : m_portal->availability();
}

bool ScreenColourPicker::isPicking() const
{
    return m_x11 ? m_x11->isPicking() : m_portal->isPicking();
}

void ScreenColourPicker::start()
{
    if (m_x11)
        m_x11->start();
    else
        m_portal->start();
}
