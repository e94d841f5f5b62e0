#include "app/QV.h"

#include "platform/Dialogs.h"
#include "platform/Events.h"

namespace QV {

bool confirm(const QString& message, const QString& informative, const QString& button)
{
    plat::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {{button, {}}, {QStringLiteral("Cancel"), QStringLiteral("\r")}};
    alert.bringAppForward = true;
    return plat::Dialogs::runAlert(alert) == 0;
}

void key(std::uint16_t keyCode, plat::EventFlags flags)
{
    for (const bool down : {true, false}) {
        auto event = plat::Events::keyboard(keyCode, down);
        if (!event)
            continue;
        event->flags = flags;
        event->userData = eventTag;
        plat::Events::post(*event, plat::Events::TapLocation::hid);
    }
}

} // namespace QV
