#include "displayfailure.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

void PassOnHeld()
{
    for (const HeldMessage &message : held)
        previousHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
                        message.text);
    held.clear();
}

bool HeldMentions(const char *word)
{
    for (const HeldMessage &message : held)
        if (message.text.contains(QLatin1String(word)))
            return true;
    return false;
}

std::string FailureLine()
{
    // The platform that failed named its display in its warning, Wayland as wl_display.
    const bool wayland = HeldMentions("wl_display");
    const char *value = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
    if (wayland)
        return std::string("cannot open the display \"") + (value && *value ? value : "wayland-0") +
               "\" (Wayland)\n";
    if (!value || !*value)
        return "cannot open the display: DISPLAY is not set\n";
    return std::string("cannot open the display \"") + value + "\"\n";
}

void Hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // Qt gives up on the platform with the same words whether its plugin is missing or
    // could not reach its server; only the plugin's own warning before tells them apart.
    if (text.contains(QLatin1String("no Qt platform plugin could be initialized")) &&
        HeldMentions("display")) {
        const std::string line = FailureLine();
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    PassOnHeld();
    previousHandler(type, context, text);
}

} // namespace

DisplayFailureGuard::DisplayFailureGuard()
{
    previousHandler = qInstallMessageHandler(Hold);
}

void DisplayFailureGuard::Release()
{
    if (!m_holding)
        return;
    m_holding = false;
    qInstallMessageHandler(previousHandler);
    PassOnHeld();
}
