/*
 * Prepares alerts that bring the application forward and posts tagged key presses; `confirm`
 * builds on `alert` and adds its own two buttons.
 */
#include "app/QV.h"

#include "platform/Dialogs.h"
#include "platform/Events.h"

namespace QV {

plat::Alert alert(const QString& message, const QString& informative)
{
    plat::Alert built;
    built.messageText = message;
    built.informativeText = informative;
    built.bringAppForward = true;
    return built;
}

bool confirm(const QString& message, const QString& informative, const QString& button)
{
    plat::Alert confirmation = alert(message, informative);
    // The result is an index into this list, 0 for `button` and 1 for Cancel, so reordering the
    // buttons would invert the answer.
    confirmation.buttons = {{button, {}}, {QStringLiteral("Cancel"), QStringLiteral("\r")}};
    return plat::Dialogs::runAlert(confirmation) == 0;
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
