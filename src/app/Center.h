#pragma once

#include "app/AccessIntent.h"
#include "app/Feature.h"
#include "app/Module.h"
#include "app/Pages.h"
#include "app/PermissionKey.h"
#include "app/PermissionPlan.h"
#include "app/PermissionProbe.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class KeyMonitor;
}

class AudioModule;
class BindingCenter;
class CaptureModule;
class FinderModule;
class InputModule;
class InputRouter;
class OrganizerModule;
class PointerModule;
class StudioModule;
class ToolsModule;
class WindowModule;

// Creates the nine tool modules. Tests override single creators to put fakes in their place.
class ModuleFactory {
public:
    virtual ~ModuleFactory() = default;
    virtual std::unique_ptr<ToolsModule> tools();
    virtual std::unique_ptr<InputModule> input();
    virtual std::unique_ptr<AudioModule> audio();
    virtual std::unique_ptr<StudioModule> studio();
    virtual std::unique_ptr<PointerModule> pointer();
    virtual std::unique_ptr<WindowModule> window();
    virtual std::unique_ptr<FinderModule> finder();
    virtual std::unique_ptr<CaptureModule> capture();
    virtual std::unique_ptr<OrganizerModule> organizer();
};

// The central model: the tool catalogue of the nine modules, the one road by which tools run and
// catalogue settings change, and the state the main window, quick panel and permission screens show.
class Center : public QObject {
    Q_OBJECT

public:
    // The app's instance, created on first use and kept for the life of the process.
    static Center& shared();

    explicit Center(ModuleFactory&& factory = ModuleFactory());
    ~Center() override;

    // Owned parts.
    BindingCenter& bindings() { return *m_bindings; }
    InputRouter& router() { return *m_router; }
    ToolsModule& tools() { return *m_tools; }
    InputModule& input() { return *m_input; }
    AudioModule& audio() { return *m_audio; }
    StudioModule& studio() { return *m_studio; }
    PointerModule& pointer() { return *m_pointer; }
    CaptureModule& capture() { return *m_capture; }
    const std::vector<Module*>& modules() const { return m_modules; }

    // The catalogue, in module order; ids unique.
    const std::vector<Feature>& features() const { return m_features; }
    Module* owner(const QString& id) const { return m_owners.value(id, nullptr); }
    // The entry with this id, or none.
    std::optional<Feature> feature(const QString& id) const;

    // Rebuilds the catalogue (first declaration of an id wins) and registers the choice defaults.
    void reload();
    // Rebuilds the catalogue after a studio library was written without a settings notification,
    // and raises the revision so that pins, search and pages see the new rows.
    void refreshCatalogue();
    // Raises the revision by one: views redraw what they show from the system's state.
    void raiseRevision() { bump(); }
    // Drops shortcuts and pins of workflows and workspace profiles that no longer exist.
    void pruneMissingDynamicActions();
    void start();
    void stop();
    // Applies the CenterKeys::appearance setting to this application.
    void appearance();
    // Shows a page of the main window by its title.
    void navigate(const QString& title);

    // Runs a tool by id: the one entry for menus, tiles, shortcuts, scripts and rows.
    void perform(const QString& id);
    // Writes a catalogue setting through the permission gate, then tells its module.
    void change(const Feature& entry, const QVariant& value);

    // The ids stored under CenterKeys::pinned, in order, read afresh (none stored: empty).
    static QStringList pinnedIds();
    // Pins: the entries of those ids in list order; add or remove; swap two.
    std::vector<Feature> pinned() const;
    void pin(const QString& id);
    void movePin(int position, int offset);

    // The three lists of the "Enabled" page: tools in effect with their permissions, tools in
    // effect that lack one, and settings in effect that refine a tool or are not tools.
    std::vector<Feature> active() const;
    std::vector<Feature> blockedChoices() const;
    std::vector<Feature> configured() const;
    // Every catalogue title by id.
    QHash<QString, QString> inspectNames() const;

    // Shortcut recording: from the next key press that reaches the app's windows.
    void listen(const QString& id);
    void cancel();
    // Suspends or resumes all input rules.
    void toggleInputSuspension();

    static inline const QString modifierHint = QStringLiteral("Include ⌘, ⌥ or ⌃, or use a function key.");
    static inline const QString takenHint =
        QStringLiteral("That combination is already in use. Try a different shortcut.");
    // Told once per run when the settings cannot be saved; the informative text names the folder.
    static inline const QString saveFailureTitle = QStringLiteral("Settings can’t be saved");
    static QString saveFailureText(const QString& folder);

    // Published state.
    QString page() const { return m_page; }
    // The main window's title: "Search results" while a query is typed, else the page.
    QString title() const;
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QString scope() const { return m_scope; }
    void setScope(const QString& scope);
    int revision() const { return m_revision; }
    bool welcome() const { return m_welcome; }
    void setWelcome(bool welcome);
    bool connections() const { return m_connections; }
    void setConnections(bool connections);
    bool accessHelp() const { return m_accessHelp; }
    void setAccessHelp(bool accessHelp);
    bool inputSuspended() const { return m_inputSuspended; }
    std::optional<QString> recording() const { return m_recording; }
    QString hint() const { return m_hint; }
    std::optional<QDateTime> lastChecked() const { return m_lastChecked; }

    // Permissions: the last known state of each key (absent until first measured).
    const QHash<PermissionKey, PermissionState>& permissions() const { return m_permissions; }
    // The key's last known state; `unknown` when never measured.
    PermissionState state(const PermissionKey& key) const;
    // The permissions a tool needs (run as it is) that are not granted, in requirement order.
    std::vector<PermissionKey> missing(const Feature& entry) const;
    const std::optional<AccessIntent>& pendingAccess() const { return m_pendingAccess; }
    std::optional<PermissionKey> requesting() const { return m_requesting; }
    const std::optional<PermissionPlan>& setup() const { return m_setup; }
    const QSet<PermissionKey>& attempted() const { return m_attempted; }
    // Switched on in System Settings, but in effect only once the application starts again.
    bool waitsForRelaunch(const PermissionKey& key) const { return m_afterRelaunch.contains(key); }
    PermissionClient& probes() { return m_probes; }
    void setProbes(PermissionClient probes) { m_probes = std::move(probes); }

    // The survey: refreshes the permission states. A forced survey measures every permission now,
    // automation included; otherwise only what is due.
    enum class Survey { whenDue, forced };
    void checkAccess(Survey survey);
    // While held, a forced survey leaves the apps (automation) unasked; releasing asks them. At
    // launch their answers, each redrawing the permission screens, wait for the first frame.
    void holdAppChecks() { m_appChecksHeld = true; }
    void releaseAppChecks();
    // The keys of every permission list that are missing or denied, in list order.
    std::vector<PermissionKey> outstanding() const;
    QString permissionSummary() const;
    // The key the permission screens open.
    std::optional<PermissionKey> expandedPermission() const;
    // The user's "Recheck".
    void recheckPermissions();
    // The one gate sequence of every tool run and setting change: drops the waiting access, then
    // runs `step` at once when nothing is needed, or creates an access intent and verifies it.
    void gate(const Feature& entry, const std::optional<QVariant>& value, std::function<void(bool resumed)> step,
              const QString& title = {}, Feature::Selection selection = Feature::Selection::fromFinder);
    // Runs the intent once its permissions are verified, or publishes it as waiting.
    void verify(const AccessIntent& intent);
    // Drops the waiting intent; any verification in flight becomes stale.
    void dismissAccess();
    // The permission screens ask the system for the key in view (or open its settings pane).
    void requestPermission(const PermissionKey& key, bool settings);
    // The user picked a locked entry.
    void resolveLock(const Feature& entry);
    // A tool chosen from a menu, tile or link: through `resolveLock` while it lacks a permission,
    // else `perform`. Unknown ids do nothing.
    void choose(const QString& id);
    // Guided setup: over one permission, or every outstanding one; the next step; the end.
    void beginSetup(const std::optional<PermissionKey>& key);
    void advanceSetup();
    void closeSetup();
    // Offers the first-run welcome once, when the main window shows.
    void showWelcomeIfNeeded();
    // "Quit & Reopen…": a relaunch that applies Screen Recording or Input Monitoring.
    void reopenForAccess();
    // Restores the guide or reruns the waiting tool after a relaunch; once, at launch.
    // A background launch (login item, "--background") restores the guide but runs no tool.
    enum class Launch { background, interactive };
    void resumeAfterRestart(Launch launch);

    static constexpr double recordLifetime = 300;

    static constexpr double requestTimeout = 60;
    static constexpr double probeTimeout = 10;
    static constexpr double surveySpacing = 12;
    static constexpr double finderSpacing = 15;

    QUuid accessGeneration() const { return m_accessGeneration; }
    bool isRelaunching() const { return m_isRelaunching; }
    bool checkInProgress() const { return m_checkInProgress; }
    QDateTime lastSurvey() const { return m_lastSurvey; }
    std::optional<QUuid> requestToken() const { return m_requestToken; }
    std::optional<QDateTime> requestStarted() const { return m_requestStarted; }

    // Settings keys whose writes change the catalogue.
    static const QStringList catalogueKeys;
    // The delay between giving the focus back to a tool's target and running the tool.
    static constexpr double restoreDelay = 0.22;

Q_SIGNALS:
    // Each published value announces its own changes, only when they happen.
    // A page was chosen, also the current one again.
    void pageChanged(const QString& page);
    void queryChanged(const QString& query);
    void scopeChanged(const QString& scope);
    // A setting was written (any key): values, pins, shortcuts and custom items may differ.
    void revisionChanged(int revision);
    // The setting under `key` was written (announced right after the revision moved); views that
    // show a few settings listen to this and look at the key.
    void settingChanged(const QString& key);
    // The catalogue was rebuilt: entries came, went or changed.
    void catalogueChanged();
    // The "pinned" list was written.
    void pinsChanged();
    void welcomeChanged(bool welcome);
    void connectionsChanged(bool connections);
    void accessHelpChanged(bool accessHelp);
    void inputSuspendedChanged(bool suspended);
    // A shortcut recording began or ended.
    void recordingChanged();
    void hintChanged(const QString& hint);
    // A permission's state, the attempted keys or the time of the last survey changed.
    void permissionsChanged();
    void pendingAccessChanged();
    void requestingChanged();
    // The guided setup began, moved to another step or ended.
    void setupChanged();
    // Requests for the application delegate: show the main window, press the status item.
    void revealRequested();
    void menuRequested();

private:
    // The tool-list scope returns to "All" whenever the title differs from `before`; true when
    // that changed it (the caller announces it once the rest is in place).
    bool resetScopeOnTitleChange(const QString& before);
    // Announces that `pendingAccess` changed, or, while a gate sequence holds the news, keeps it
    // for `releasePendingAccess`, which announces it once.
    void announcePendingAccess();
    void releasePendingAccess();
    void bump();
    void beginListening(const QString& id);
    bool recorded(const plat::Event& keyDown);
    bool isStandalone(const Feature& entry) const;
    void registerCentralDefaults();
    void settingsWritten(const QString& key);
    void settingsNotSaved();
    // A setting too large to store: said each time, since each is a change the user just made.
    void settingRefused(const QString& message);
    bool dynamicTargetExists(const QString& id) const;
    void execute(const Feature& entry, Module* owner, std::optional<plat::RunningApp> target, bool resumed,
                 std::optional<qint64> pasteGeneration);

    void configureAccess();
    void update(const PermissionKey& key, PermissionState state);
    void inspect(const PermissionKey& key, std::function<void()> then);
    void cancelRequest();
    bool routerStarted() const;
    void saveGuide();
    void rememberRestart(const PermissionKey& key);
    void restoreGuide(const QVariantMap& record);
    void refreshGestures();

    std::unique_ptr<BindingCenter> m_bindings;
    std::unique_ptr<InputRouter> m_router;
    std::unique_ptr<ToolsModule> m_tools;
    std::unique_ptr<InputModule> m_input;
    std::unique_ptr<AudioModule> m_audio;
    std::unique_ptr<StudioModule> m_studio;
    std::unique_ptr<PointerModule> m_pointer;
    std::unique_ptr<WindowModule> m_window;
    std::unique_ptr<FinderModule> m_finder;
    std::unique_ptr<CaptureModule> m_capture;
    std::unique_ptr<OrganizerModule> m_organizer;
    std::vector<Module*> m_modules;
    std::vector<Feature> m_features;
    QHash<QString, Module*> m_owners;
    QHash<QString, qsizetype> m_positions; // where each id stands in m_features
    std::optional<plat::NotificationCenter::Observation> m_observer;
    QMetaObject::Connection m_saveWatch;
    QMetaObject::Connection m_refusalWatch;
    bool m_toldSaveFailure = false;
    std::unique_ptr<plat::KeyMonitor> m_token;

    QHash<PermissionKey, PermissionState> m_permissions;
    std::optional<AccessIntent> m_pendingAccess;
    std::optional<PermissionKey> m_requesting;
    std::optional<PermissionPlan> m_setup;
    QHash<PermissionKey, QDateTime> m_pendingProbeIDs;
    QHash<PermissionKey, std::function<void()>> m_probeContinuations;
    QSet<PermissionKey> m_attempted;
    QSet<PermissionKey> m_afterRelaunch;
    PermissionClient m_probes = PermissionClient::live();
    QHash<PermissionKey, QUuid> m_activeChecks;

    QString m_page = Pages::overview;
    QString m_query;
    bool m_connections = false;
    bool m_accessHelp = false;
    std::optional<QUuid> m_requestToken;
    std::optional<QDateTime> m_requestStarted;
    bool m_isRelaunching = false;
    bool m_welcome = false;
    std::optional<QDateTime> m_lastChecked;
    QUuid m_accessGeneration = QUuid::createUuid();
    bool m_checkInProgress = false;
    bool m_appChecksHeld = false;
    bool m_appChecksWaiting = false; // a survey left the apps unasked while held
    bool m_holdingAccessNews = false;
    bool m_accessNewsOwed = false;
    QDateTime m_lastSurvey = QDateTime::fromMSecsSinceEpoch(0);
    bool m_inputSuspended = false;
    std::optional<QString> m_recording;
    QString m_hint;
    QString m_scope = QStringLiteral("All");
    int m_revision = 0;
};
