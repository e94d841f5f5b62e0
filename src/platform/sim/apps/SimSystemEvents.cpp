/*
 * Answers one exact script by flipping the system appearance between dark and light. Any other
 * text, even the same command spaced differently, yields no answer and has no effect.
 */
#include "platform/sim/apps/SimSystemEvents.h"

#include "platform/Appearance.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"

namespace plat {

std::optional<AppleScript::Result> SimSystemEvents::answer(const QString& source)
{
    if (source != QLatin1String("tell application \"System Events\" to tell appearance preferences to set dark mode "
                                "to not dark mode"))
        return std::nullopt;
    auto& sim = Sim::instance();
    // The launch comes before the permission check, so the process runs even when the script is
    // then refused.
    if (!Workspace::shared().running(bundleId))
        sim.workspace().launch(bundleId, name, ActivationPolicy::prohibited);
    if (!sim.privacy().allowsEvents(bundleId))
        return SimAppleScript::failure(AppleScript::errAEEventNotPermitted,
                                       QStringLiteral("Not authorized to send Apple events to System Events."));
    Appearance& appearance = Appearance::shared();
    appearance.setSystem(appearance.system() == Appearance::Mode::dark ? Appearance::Mode::light
                                                                       : Appearance::Mode::dark);
    // Success carries an empty text, unlike the missing answer for a foreign script.
    return SimAppleScript::text({});
}

} // namespace plat
