// The audio module's device actions: output mute, cycling the outputs and inputs, and the chooser.

#include "audio/AudioModule.h"

#include "audio/HAL.h"
#include "platform/Dialogs.h"

#include <algorithm>

using namespace plat::AudioSystem;

namespace {

// Shared by the cycling and the chooser, since both end in select().
const QString switchFailed = QStringLiteral("Couldn’t switch devices");

// A device whose name can't be read still gets a title from its number: device 73 becomes "Device
// 73".
QString titleOf(ObjectID device)
{
    return HAL::name(device, Selector::name).value_or(QStringLiteral("Device %1").arg(device));
}

} // namespace

// The new state is the opposite of the one just read: 0 is written as 1, and any other value as 0.
// The read and the write must both succeed; a refusal of either ends in the same message.
void AudioModule::toggleOutputMute(ObjectID device)
{
    const Address mute{Selector::mute, Scope::output, mainElement};
    std::uint32_t muted = 0;
    if (getUInt32(device, mute, muted) == noErr && setUInt32(device, mute, muted != 0 ? 0 : 1) == noErr)
        return;
    plat::Dialogs::showMessage(QStringLiteral("Mute is unavailable"),
                               QStringLiteral("This device doesn’t provide a system mute control."));
}

void AudioModule::cycle(ObjectID current, std::uint32_t scope)
{
    const auto devices = HAL::devices(scope);
    const auto at = std::find(devices.begin(), devices.end(), current);
    // A current device that isn't in the list has no successor, and a list of one would lead back
    // to itself.
    if (at == devices.end() || devices.size() < 2) {
        plat::Dialogs::showMessage(QStringLiteral("No other audio device available"), {});
        return;
    }
    // The order is the list's own and wraps at its end: with devices 40, 52 and 61, 52 leads to 61
    // and 61 leads back to 40.
    const auto next = std::next(at) == devices.end() ? devices.begin() : std::next(at);
    select(*next, scope);
}

// A scope other than input is taken as output, so callers pass one of the two.
void AudioModule::select(ObjectID device, std::uint32_t scope)
{
    const auto selector = scope == Scope::input ? Selector::defaultInputDevice : Selector::defaultOutputDevice;
    if (setUInt32(systemObject, {selector}, device) != noErr)
        plat::Dialogs::showMessage(switchFailed, {});
}

void AudioModule::chooseDevices()
{
    // The lists are taken once, when the dialog opens.
    const std::vector<std::pair<QString, std::uint32_t>> rows{{QStringLiteral("Output"), Scope::output},
                                                              {QStringLiteral("Input"), Scope::input}};
    // Runs parallel to the rows: a chosen index is looked up in the very list its pop-up was
    // filled from, even if devices came or went while the dialog was open.
    std::vector<std::vector<ObjectID>> lists;
    plat::Alert alert;
    alert.messageText = QStringLiteral("Audio devices");
    alert.buttons = {{QStringLiteral("Apply"), {}}, {QStringLiteral("Cancel"), QStringLiteral("\x1b")}};
    for (const auto& [label, scope] : rows) {
        const auto devices = HAL::devices(scope);
        plat::AlertPopUp popUp;
        popUp.label = label;
        popUp.size = {280, 26};
        for (ObjectID device : devices)
            popUp.items.append(titleOf(device));
        // Without a readable default, unknownObject is searched for instead; when nothing matches,
        // the pop-up starts at -1, with no device selected.
        const auto current = std::find(devices.begin(), devices.end(), defaultDevice(scope).value_or(unknownObject));
        popUp.selected = current == devices.end() ? -1 : int(current - devices.begin());
        alert.popUpRows.push_back(popUp);
        lists.push_back(devices);
    }
    std::vector<int> chosen;
    if (plat::Dialogs::runAlert(alert, chosen) != 0)
        return;
    // A row left at -1 is skipped, so one direction can be applied without the other. An unchanged
    // row is set again to the same device.
    for (std::size_t row = 0; row < rows.size() && row < chosen.size(); ++row)
        if (chosen[row] >= 0 && std::size_t(chosen[row]) < lists[row].size())
            select(lists[row][std::size_t(chosen[row])], rows[row].second);
}
