#pragma once

#include "audio/MixerClient.h"
#include "audio/MixerOutput.h"
#include "audio/OutputRule.h"
#include "platform/MenuModel.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class Center;
class MixerKit;

// What the "Audio Mixer" page shows and what its controls do, derived afresh from the mixer and
// Center each time it is asked; it keeps no state of its own. The hardware is never asked here:
// whether the output volume and the microphone mute can be changed comes from the mixer's last
// reading.
struct MixerPage {
    MixerKit* mixer = nullptr;
    Center* center = nullptr;

    // A picker's choice: its label and its value.
    using Choice = std::pair<QString, QString>;

    // The output volume while the page may change it, else none.
    std::optional<float> adjustableLevel() const;
    // The microphone's mute while the page may switch it, else none.
    std::optional<bool> adjustableMute() const;
    // A level 0...1 in whole percent, halves away from zero.
    static int percent(float level);
    // "64%".
    static QString percentText(float level);

    // The output card's picker: "Unavailable" ("") while there is no default output, then the
    // devices.
    std::vector<Choice> outputChoices() const;
    // Selects the device with this UID by hand; a UID that is not among the devices does nothing.
    void selectOutput(const QString& uid) const;
    // "Volume limit 60%" while the default output's rule has a ceiling.
    std::optional<QString> limitLabel() const;

    // The rule stored for an output, or a new one under its name with neither limit nor preset.
    OutputRule rule(const MixerOutput& output) const;
    // Replaces the output's stored rule; the other outputs' rules stay.
    void store(const MixerOutput& output, const OutputRule& rule) const;
    // The output rules: "Off" (0) then 10% to 90%.
    static std::vector<std::pair<QString, int>> ceilingChoices();
    void setCeiling(const MixerOutput& output, int percent) const;
    void savePreset(const MixerOutput& output, int percent) const;
    void clearPreset(const MixerOutput& output) const;
    // "Off" (""), the devices, and "Disconnected" for a preferred device that is not among them.
    std::vector<Choice> preferredChoices() const;
    // The preferred output becomes this one, or none when it already is.
    void togglePreferred(const MixerOutput& output) const;

    // The context menus: of the output card (empty without an output), of the microphone card
    // (empty while its mute cannot be switched) and of an application's row.
    plat::MenuModel outputMenu() const;
    plat::MenuModel microphoneMenu() const;
    plat::MenuModel appRow(const MixerClient& client) const;

    // The microphone card's line under the input's name.
    QString microphoneDetail() const;
    // Starts recording the global shortcut of the microphone action.
    void assignShortcut() const;

    // The applications card: the focused application without a stream of its own, told so.
    std::optional<QString> focusStatus() const;
    bool showsEmptyState() const;
    // The audio tools' page, where the Quick Look mute is switched.
    void openAudioTools() const;

    static inline const QString noticeDismiss = QStringLiteral("Dismiss");
    static inline const QString useWhenConnected = QStringLiteral("Use when connected");
    static inline const QString stopSwitching = QStringLiteral("Stop switching to this output");
    static inline const QString rememberLevel = QStringLiteral("Remember current level");
    static inline const QString useSavedLevel = QStringLiteral("Use saved level · ");
    static inline const QString assignShortcutTitle = QStringLiteral("Assign microphone shortcut…");
    static inline const QString unavailable = QStringLiteral("Unavailable");
    static inline const QString disconnected = QStringLiteral("Disconnected");
    static inline const QString off = QStringLiteral("Off");
    static inline const QString noMuteDetail = QStringLiteral("System mute is unavailable for this input.");
    static inline const QString mutedDetail = QStringLiteral("Default input is muted");
    static inline const QString unmutedDetail = QStringLiteral("Default input is unmuted");
    static inline const QString noFocusedStream =
        QStringLiteral(" has no directly controllable audio stream. Start playback to check again.");
};
