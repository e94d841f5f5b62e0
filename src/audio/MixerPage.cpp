/*
 * Turns the mixer's state into the texts, choices and menus that the mixer views show, and turns
 * the user's choices into mixer calls. The page holds no state of its own beyond the mixer and
 * center pointers, so menu actions and click handlers carry copies of it. The two adjustable
 * checks decide whether volume and mute controls are offered. Edits to an output's rule take one
 * path: read the rule or a blank one, change one field, and store the whole set again.
 */
#include "audio/MixerPage.h"

#include "app/Center.h"
#include "app/Group.h"
#include "audio/AppLevelRow.h"
#include "audio/MixerKit.h"
#include "workflows/StudioKeys.h"

#include <algorithm>
#include <cmath>

// Empty unless there is an output with a nonzero device, a known volume and permission to set it.
// Callers take a value to mean that a slider may be shown.
std::optional<float> MixerPage::adjustableLevel() const
{
    const auto output = mixer->output();
    if (!output || !mixer->volume() || output->device == 0 || !mixer->volumeSettable())
        return std::nullopt;
    return mixer->volume();
}

// Two different answers are folded together here: empty means the mute is unknown or can't be
// switched, false means the microphone is open.
std::optional<bool> MixerPage::adjustableMute() const
{
    if (!mixer->micMuted() || !mixer->micMuteSettable())
        return std::nullopt;
    return mixer->micMuted();
}

// Rounds to the nearest whole number, so 0.426 gives 43 and 0.004 gives 0.
int MixerPage::percent(float level)
{
    return int(std::lround(level * 100.0f));
}

QString MixerPage::percentText(float level)
{
    return QString::number(percent(level)) + QLatin1Char('%');
}

std::vector<MixerPage::Choice> MixerPage::outputChoices() const
{
    std::vector<Choice> choices;
    // Gives an empty current id an entry of its own, so that the picker has something to select.
    if (mixer->current().isEmpty())
        choices.emplace_back(unavailable, QString());
    for (const MixerOutput& device : mixer->devices())
        choices.emplace_back(device.name, device.id);
    return choices;
}

void MixerPage::selectOutput(const QString& uid) const
{
    const auto& devices = mixer->devices();
    const auto found =
        std::find_if(devices.begin(), devices.end(), [&](const MixerOutput& device) { return device.id == uid; });
    // An id no longer in the list is dropped silently, as when the device left while the picker
    // was open.
    if (found == devices.end())
        return;
    const MixerOutput chosen = *found; // the refresh below may replace the list
    if (!mixer->selectOutput(chosen, MixerKit::Origin::manual))
        mixer->setIssue(QStringLiteral("Couldn’t select ") + chosen.name + QStringLiteral("."));
    // The refresh runs after a failure too, so the mixer reads its state again whatever the
    // outcome.
    mixer->refresh(MixerKit::Origin::manual);
}

std::optional<QString> MixerPage::limitLabel() const
{
    const auto rule = mixer->rules().constFind(mixer->current());
    if (rule == mixer->rules().constEnd() || !rule->ceiling)
        return std::nullopt;
    return QStringLiteral("Volume limit ") + QString::number(*rule->ceiling) + QLatin1Char('%');
}

// An output without a rule gets one with its name and no limit or preset. The setters can then
// change one field and keep the other.
OutputRule MixerPage::rule(const MixerOutput& output) const
{
    return mixer->rules().value(output.id, OutputRule{output.name, std::nullopt, std::nullopt});
}

// Works on a copy and hands the whole map to setRules, so the mixer learns of the change through
// its own setter.
void MixerPage::store(const MixerOutput& output, const OutputRule& rule) const
{
    auto rules = mixer->rules();
    rules.insert(output.id, rule);
    mixer->setRules(std::move(rules));
}

// Yields "off" as 0, then 10 to 90 in tens. There is no 100, since that would limit nothing.
std::vector<std::pair<QString, int>> MixerPage::ceilingChoices()
{
    std::vector<std::pair<QString, int>> choices{{off, 0}};
    for (int percent = 10; percent <= 90; percent += 10)
        choices.emplace_back(QString::number(percent) + QLatin1Char('%'), percent);
    return choices;
}

void MixerPage::setCeiling(const MixerOutput& output, int percent) const
{
    OutputRule changed = rule(output);
    // Zero is the value of the "off" choice and is stored as no ceiling, which is what limitLabel
    // tests for.
    changed.ceiling = percent == 0 ? std::nullopt : std::optional<int>(percent);
    store(output, changed);
    mixer->refresh(MixerKit::Origin::manual);
}

void MixerPage::savePreset(const MixerOutput& output, int percent) const
{
    OutputRule changed = rule(output);
    changed.preset = percent;
    store(output, changed);
}

// Only the preset goes. The rule stays stored, with its ceiling if it has one.
void MixerPage::clearPreset(const MixerOutput& output) const
{
    OutputRule changed = rule(output);
    changed.preset.reset();
    store(output, changed);
}

std::vector<MixerPage::Choice> MixerPage::preferredChoices() const
{
    std::vector<Choice> choices{{off, QString()}};
    bool connected = false;
    for (const MixerOutput& device : mixer->devices()) {
        choices.emplace_back(device.name, device.id);
        connected = connected || device.id == mixer->preferred();
    }
    // A preferred output that isn't connected keeps an entry under its own id, so the list can
    // still show the preference as set.
    if (!mixer->preferred().isEmpty() && !connected)
        choices.emplace_back(disconnected, mixer->preferred());
    return choices;
}

// Choosing the output that is already preferred clears the preference. An empty id stands for
// none.
void MixerPage::togglePreferred(const MixerOutput& output) const
{
    mixer->setPreferred(mixer->preferred() == output.id ? QString() : output.id);
}

plat::MenuModel MixerPage::outputMenu() const
{
    plat::MenuModel menu;
    const auto output = mixer->output();
    if (!output)
        return menu;
    const MixerPage page = *this;
    // The actions run later, so they hold copies of the output and not references into the mixer.
    const MixerOutput shown = *output;
    menu.add(plat::MenuItem::make(mixer->preferred() == shown.id ? stopSwitching : useWhenConnected,
                                  [page, shown] { page.togglePreferred(shown); }));
    const auto level = adjustableLevel();
    if (!level)
        return menu;
    // The level is taken when the menu is built. If the volume changes while the menu is open, the
    // action still saves the earlier value.
    const int current = percent(*level);
    menu.add(plat::MenuItem::make(rememberLevel, [page, shown, current] { page.savePreset(shown, current); }));
    if (const auto preset = rule(shown).preset) {
        const int saved = *preset;
        // The saved percentage goes back to a fraction, 35 becoming 0.35.
        menu.add(plat::MenuItem::make(useSavedLevel + QString::number(saved) + QLatin1Char('%'),
                                      [page, saved] { page.mixer->setLevel(float(saved) / 100.0f); }));
    }
    return menu;
}

plat::MenuModel MixerPage::microphoneMenu() const
{
    plat::MenuModel menu;
    const auto muted = adjustableMute();
    if (!muted)
        return menu;
    const MixerPage page = *this;
    menu.add(plat::MenuItem::make(assignShortcutTitle, [page] { page.assignShortcut(); }));
    menu.add(plat::MenuItem::make(*muted ? QStringLiteral("Unmute microphone") : QStringLiteral("Mute microphone"),
                                  [page] { page.mixer->toggleMicrophone(); }));
    return menu;
}

// The mute entry needs a known level, so a player that hasn't been read lacks it but still offers
// the read entry. The focus entry is always present, so this menu is never empty.
plat::MenuModel MixerPage::appRow(const MixerClient& client) const
{
    plat::MenuModel menu;
    MixerKit* kit = mixer;
    if (const auto level = mixer->appLevel(client))
        menu.add(plat::MenuItem::make((*level == 0 ? QStringLiteral("Unmute ") : QStringLiteral("Mute ")) + client.name,
                                      [kit, client] { kit->toggleAppMute(client); }));
    if (MixerKit::isPlayer(client.id)) {
        const AppLevelRow row{mixer, client, center};
        menu.add(
            plat::MenuItem::make(QStringLiteral("Read ") + MixerKit::playerName(client.id) + QStringLiteral(" volume"),
                                 [row] { row.read(); }));
    }
    // With no focus set, the empty optional equals no id and the entry reads "Show first".
    if (mixer->focused() == client.id)
        menu.add(plat::MenuItem::make(QStringLiteral("Clear focus"), [kit] { kit->focus(std::nullopt); }));
    else
        menu.add(plat::MenuItem::make(QStringLiteral("Show first"), [kit, client] { kit->prioritize(client); }));
    return menu;
}

QString MixerPage::microphoneDetail() const
{
    const auto muted = adjustableMute();
    if (!muted)
        return noMuteDetail;
    return *muted ? mutedDetail : unmutedDetail;
}

void MixerPage::assignShortcut() const
{
    if (center)
        center->listen(StudioKeys::microphone);
}

// Gives a text only when an app is focused but missing from the clients. No focus and a focused
// app that is listed both give none.
std::optional<QString> MixerPage::focusStatus() const
{
    const auto& focused = mixer->focused();
    if (!focused)
        return std::nullopt;
    const auto& clients = mixer->clients();
    if (std::any_of(clients.begin(), clients.end(), [&](const MixerClient& client) { return client.id == *focused; }))
        return std::nullopt;
    return mixer->focusName() + noFocusedStream;
}

// A focus message already explains an empty list, so the empty state gives way to it.
bool MixerPage::showsEmptyState() const
{
    return !focusStatus() && mixer->clients().empty();
}

void MixerPage::openAudioTools() const
{
    if (center)
        center->navigate(Groups::title(Group::audio));
}
