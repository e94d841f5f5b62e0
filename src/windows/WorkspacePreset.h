#pragma once

#include "windows/WorkspaceApp.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

// A workspace profile: the applications and folders to open, where the windows go, the sound
// output and volume, keeping the Mac awake, and the Shortcuts run at start and end. A plain value
// that never touches the system.
struct WorkspacePreset {
    QUuid id;
    QString name;
    std::vector<WorkspaceApp> apps;
    std::vector<QUrl> folders; // file URLs, in order
    QString output;            // UID of the output to select; empty keeps the current one
    QString outputName;        // that output's name when it was chosen
    bool adjustVolume = false;
    int level = 30; // percent
    bool awake = false;
    QString enter; // Shortcut run at start; empty for none
    QString leave; // Shortcut run at the end; empty for none

    bool operator==(const WorkspacePreset&) const = default;

    // A new profile with a fresh id and the default values.
    static WorkspacePreset make();

    // The name trimmed, or "Untitled workspace" when nothing is left; the stored name stays as typed.
    QString displayName() const;
    // "studio.workspace." followed by the UUID text.
    QString toolId() const;
    // Some application's window is placed, so starting needs Accessibility.
    bool needsLayout() const;
    // Starting would do something (the name, output name and level alone do not count).
    bool configured() const;
    // One line of what starting does, such as "3 apps  ·  Window layout  ·  Keep awake".
    QString startSummary() const;

    // The stored form: a compact JSON array of profiles. None when a value cannot be written
    // (a remembered frame that is not a finite number).
    static std::optional<QByteArray> encode(const std::vector<WorkspacePreset>& presets);
    // Strict: any malformed profile or application fails the whole list with a DecodingError.
    static std::vector<WorkspacePreset> decode(const QByteArray& data);
};
