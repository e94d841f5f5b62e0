// Low Power Mode per power source: review the reported sources, apply what changed with one
// privileged command, and check the result.

#include "capture/CaptureError.h"
#include "capture/CaptureSystem.h"
#include "capture/PowerSettings.h"

#include "app/QV.h"
#include "platform/Dialogs.h"

namespace CaptureSystem {

namespace {

// Lets the user switch Low Power Mode for each power source macOS reports. reviewPower takes a
// first reading through readPower, shows it as checkboxes and turns the answer into commands. A
// second reading must equal the first before the commands run in one script with administrator
// privileges, and a third is compared with each requested value. Nothing is kept between calls.
PowerSettings readPower()
{
    const PowerSettings settings(script(QStringLiteral("do shell script \"/usr/bin/pmset -g custom\"")));
    if (settings.modes.empty())
        throw CaptureError(QStringLiteral("This Mac didn’t report per-source Low Power Mode settings. No changes "
                                          "were made. Review Energy or Battery in System Settings."));
    return settings;
}

} // namespace

void reviewPower()
{
    const PowerSettings before = readPower();
    plat::Alert request = QV::alert(QStringLiteral("Low Power Mode"),
                                    QStringLiteral("Check the power sources that should use Low Power Mode. Only "
                                                   "sources reported by macOS are listed. Changes require "
                                                   "administrator approval."));
    request.buttons = {{QStringLiteral("Apply changes"), {}}, {QStringLiteral("Cancel"), {}}};
    std::vector<PowerSettings::Source> listed;
    for (const PowerSettings::Source source : PowerSettings::allSources) {
        const auto mode = before.modes.find(source);
        if (mode == before.modes.end())
            continue;
        // Pushed together with the checkbox below, so index i means the same source in both lists
        // when the answers are read back.
        listed.push_back(source);
        request.checkboxes.push_back({PowerSettings::title(source) + QStringLiteral("  ·  Currently ") +
                                          (mode->second ? QStringLiteral("on") : QStringLiteral("off")),
                                      mode->second});
    }
    plat::AlertState state;
    // Button 0 is Apply changes; every other result leaves before anything is changed.
    if (plat::Dialogs::runAlert(request, state) != 0)
        return;
    std::map<PowerSettings::Source, bool> desired;
    for (size_t i = 0; i < listed.size() && i < state.checks.size(); ++i)
        desired[listed[i]] = state.checks[i];
    const QStringList commands = before.commands(desired);
    if (commands.isEmpty())
        return;
    // The dialog can stay open for long, and the commands were worked out from the first reading.
    // If the settings moved meanwhile, they would rest on outdated values.
    if (readPower() != before)
        throw CaptureError(
            QStringLiteral("Power settings changed during review. Reopen Low Power Mode to check the new values."));
    // The commands are made only of fixed words and the digits 0 and 1: nothing read reaches the script.
    script(QStringLiteral("do shell script \"") + commands.join(QStringLiteral(" && ")) +
           QStringLiteral("\" with administrator privileges"));
    // Parsed directly, not through readPower: its message for an empty answer says no changes were
    // made, which would be wrong once the command has run.
    const PowerSettings after(script(QStringLiteral("do shell script \"/usr/bin/pmset -g custom\"")));
    for (const auto& [source, on] : desired) {
        const auto now = after.modes.find(source);
        if (now == after.modes.end() || now->second != on)
            throw CaptureError(
                QStringLiteral("Couldn’t verify all changes. Review Low Power Mode in System Settings."));
    }
}

} // namespace CaptureSystem
