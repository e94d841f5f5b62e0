#pragma once

#include "platform/MenuModel.h"
#include "windows/WorkspacePreset.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

class Center;
class MixerKit;
class WorkspaceKit;

// What the "Workspace Profiles" page and its settings form show and what their controls do,
// derived afresh from the workspace kit, its mixer and Center each time it is asked. The page
// keeps no state of its own: every edit goes through `write`, which stores the whole profile at
// once in the kit's list.
struct WorkspacePage {
    WorkspaceKit* kit = nullptr;
    Center* center = nullptr;
    // The profile as it was when the page was drawn: edits go to the profile with its id.
    WorkspacePreset taken;

    // The page for the kit's chosen profile now.
    static WorkspacePage drawn(WorkspaceKit& kit, Center* center);

    // A picker's choice: its label and its value.
    using Choice = std::pair<QString, QString>;

    // The profile as stored now; the one taken when the page was drawn when it is gone.
    WorkspacePreset read() const;
    // Replaces the stored profile with `preset`; dropped when that profile is no longer stored.
    void write(const WorkspacePreset& preset) const;

    // The launch card.
    enum class Launch { unconfigured, configured, active };
    Launch launch() const;
    QString launchTitle() const;
    QString launchSubtitle() const;
    bool pinned() const;
    void togglePin() const;
    void assignShortcut() const;
    void start() const;
    plat::MenuModel launchMenu() const;
    // "Add apps…" and "Add project folders…".
    plat::MenuModel addMenu() const;
    plat::MenuModel optionsMenu() const;

    // The profile picker: each profile's display name and id, in list order.
    std::vector<Choice> profileChoices() const;

    // The form.
    // "Primary display", each display, and "Disconnected" for a stored display that is not there.
    static std::vector<Choice> displayChoices(const WorkspaceApp& app);
    // The zones the app may take: "Remembered" only with a remembered frame.
    static std::vector<WorkspaceZone> zones(const WorkspaceApp& app);
    // "Keep current output", the devices, and the stored output when it is not connected.
    static std::vector<Choice> outputChoices(const WorkspacePreset& preset, const MixerKit& mixer);
    // Stores the output and the name the mixer knows it by (empty when it knows none).
    void setOutput(const QString& uid, const MixerKit& mixer) const;
    static QString sessionSummary(const WorkspacePreset& preset);
    static QString shortcutSummary(const WorkspacePreset& preset);

    // The apps of the profile by bundle id.
    void setApp(const QString& id, const WorkspaceApp& app) const;
    // Removes every app with this bundle id.
    void removeApp(const QString& id) const;
    enum class Move { earlier, later };
    // Whether the first app with this id can move that way.
    bool canMove(const QString& id, Move move) const;
    void moveApp(const QString& id, Move move) const;
    plat::MenuModel appMenu(const WorkspaceApp& app) const;

    // Removes every folder equal to this one.
    void removeFolder(const QUrl& folder) const;
    // Shows the folder in Finder, or tells the user it cannot be opened.
    void openFolder(const QUrl& folder) const;
    plat::MenuModel folderMenu(const QUrl& folder) const;
    static void openShortcuts();

    static inline const QString buildTitle = QStringLiteral("Build a workspace");
    static inline const QString buildSubtitle = QStringLiteral("Choose what to open or set up a session below.");
    static inline const QString addApps = QStringLiteral("Add apps…");
    static inline const QString addFolders = QStringLiteral("Add project folders…");
    static inline const QString primaryDisplay = QStringLiteral("Primary display");
    static inline const QString disconnected = QStringLiteral("Disconnected");
    static inline const QString keepOutput = QStringLiteral("Keep current output");
    static inline const QString folderUnavailable = QStringLiteral("This folder is unavailable.");
    static inline const QString separator = QStringLiteral("  ·  ");
    static inline const QString shortcutsApp = QStringLiteral("com.apple.shortcuts");
    static inline const QString footer = QStringLiteral(
        "Changes save automatically on this Mac. Restore ends Keep Awake and returns unchanged windows and supported "
        "audio settings to their earlier state. Apps and folders stay open.");
};
