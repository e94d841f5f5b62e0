/*
 * Answers one fixed script with the first selected message id. The checks run in order: the exact
 * script text, a running or launchable Mail, the Automation permission, then the selection.
 */
#include "platform/sim/apps/SimMail.h"

#include "platform/Sim.h"
#include "platform/Workspace.h"

namespace plat {

std::optional<AppleScript::Result> SimMail::answer(const QString& source)
{
    // Compared character by character, so a script with other spacing yields no answer rather than
    // an error.
    if (source != QLatin1String("tell application \"Mail\" to return message id of first item of (get selection)"))
        return std::nullopt;
    auto& sim = Sim::instance();
    if (!Workspace::shared().running(bundleId)) {
        if (Workspace::shared().urlForApplication(bundleId).isEmpty())
            return SimAppleScript::failure(AppleScript::procNotFound, QStringLiteral("Application isn’t running."));
        sim.workspace().launch(bundleId, name);
    }
    // Checked after the launch, so a refused script still leaves Mail running.
    if (!sim.privacy().allowsEvents(bundleId))
        return SimAppleScript::failure(AppleScript::errAEEventNotPermitted,
                                       QStringLiteral("Not authorized to send Apple events to Mail."));
    if (m_selection.isEmpty())
        return SimAppleScript::failure(AppleScript::errAENoSuchObject,
                                       QStringLiteral("Mail got an error: Can’t get item 1 of {}."));
    return SimAppleScript::text(m_selection.first());
}

} // namespace plat
