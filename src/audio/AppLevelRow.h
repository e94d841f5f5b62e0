#pragma once

#include "audio/MixerClient.h"

#include <QString>

#include <optional>

class Center;
class MixerKit;

// One application's row among the application levels: what it shows, derived afresh from the
// mixer and Center on every drawing, and what its controls do. It keeps no state of its own.
struct AppLevelRow {
    MixerKit* mixer = nullptr;
    MixerClient client;
    Center* center = nullptr;

    // The control at the row's end.
    enum class Trailing { read, mute, none };

    // The level in percent: the player's own volume as last read, else the mixer's level; none
    // while unknown.
    std::optional<int> level() const;
    // Music or Spotify, whose own volume the mixer reads and writes by script.
    bool isPlayer() const;
    bool isSilenced() const;
    bool isMuted() const;
    bool automationGranted() const;
    Trailing trailing() const;

    QString icon() const;
    // "Muted, 0%", "45%".
    QString accessibleValue() const;
    // The read button's label, help text and accessible label, by the Automation grant.
    QString readTitle() const;
    QString readHelp() const;
    QString readAccessibleName() const;
    // "Mute Safari" / "Unmute Safari".
    QString muteTitle() const;

    // The slider moved to `value` (0...100).
    void slide(double value) const;
    void toggleMute() const;
    // The refresh and read buttons: the player's volume read afresh, a waiting write dropped.
    void read() const;

    // A slider's value as the percent it stands for (halves away from zero).
    static int rounded(double value);
};
