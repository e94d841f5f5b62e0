#pragma once

#include "app/Publish.h"
#include "app/StoredRecord.h"
#include "audio/ClientMute.h"
#include "audio/MixerClient.h"
#include "audio/MixerOutput.h"
#include "audio/OutputRule.h"
#include "audio/VolumeSession.h"
#include "platform/AudioSystem.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"
#include "shell/Island.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class Center;

// The mixer: the output devices with the default output and its volume, the output rules (a
// ceiling, a preset applied on connection) and the preferred output switched to when it connects,
// the default input's name and mute, the applications playing sound with their levels (through
// volume routes) and mute taps, and the volumes of the music players driven by script. It polls
// the hardware only while a view shows it or a route or mute exists. Never throws or alerts: what
// the user must see becomes `issue`. Main thread only. Destroying it releases nothing: stop it first.
class MixerKit : public QObject {
    Q_OBJECT

public:
    using ObjectID = plat::AudioSystem::ObjectID;

    static constexpr double refreshInterval = 1.5;
    static constexpr double refreshTolerance = 0.3;
    // A new mute tap must still be in place this long after it was made.
    static constexpr double muteCheckDelay = 0.3;
    // A player's volume is sent once the slider rested this long.
    static constexpr double playerWriteDelay = 0.1;
    // A failed volume route is not tried again for the same application before this.
    static constexpr double retryDelay = 1.0;
    // A refresh lowers a volume only this far above its limit.
    static constexpr float ceilingSlack = 0.003f;

    MixerKit();
    ~MixerKit() override;

    // Set by Center: the permission gate and the audio module's microphone toggle live there.
    QPointer<Center> center;

    // Published state; each change is announced by its own signal, only when it happens.
    const std::vector<MixerOutput>& devices() const { return m_devices; }
    const QString& current() const { return m_current; }
    std::optional<float> volume() const { return m_volume; }
    void setVolume(std::optional<float> volume);
    // Whether the default output takes volume changes, as last read with its volume.
    bool volumeSettable() const { return m_volumeSettable; }
    const QString& microphone() const { return m_microphone; }
    std::optional<bool> micMuted() const { return m_micMuted; }
    void setMicMuted(std::optional<bool> muted);
    // Whether the default input's mute can be switched, as last read with the mute.
    bool micMuteSettable() const { return m_micMuteSettable; }
    const std::vector<MixerClient>& clients() const { return m_clients; }
    const std::optional<QString>& focused() const { return m_focused; }
    const QString& focusName() const { return m_focusName; }
    const QSet<QString>& silenced() const { return m_silenced; }
    const QString& issue() const { return m_issue; }
    // The views clear a warning the user dismissed.
    void setIssue(const QString& issue) { publish(this, m_issue, issue, &MixerKit::issueChanged); }
    const QHash<QString, int>& playerLevels() const { return m_playerLevels; }
    const QHash<QString, int>& appLevels() const { return m_appLevels; }
    // Read-write: every assignment is stored at once (stored rules that did not read are kept aside
    // unchanged first).
    const QMap<QString, OutputRule>& rules() const { return m_rules; }
    void setRules(QMap<QString, OutputRule> rules);
    // Whether stored rules that could not be read are kept, in place or set aside.
    bool keepsUnreadableRules() const { return m_rulesStore.keepsUnreadable(); }
    static inline const QString keptAsideRules =
        QStringLiteral("Saved output rules that couldn’t be read are kept aside unchanged.");
    const QString& preferred() const { return m_preferred; }
    void setPreferred(QString uid);

    // Set by the views: the mixer page, the panel's application levels, on screen.
    bool watching = false;
    bool panelVisible = false;
    bool running() const { return m_running; }

    // The default output among `devices`, if any.
    std::optional<MixerOutput> output() const;

    // Life cycle: hardware listeners on start; on stop every listener, the timer, pending player
    // writes, routes, mute taps and the HUD go.
    void start();
    void stop();
    // Runs the refresh timer exactly while something needs it.
    void schedule();
    // The mixer page came on screen or left it: while it shows, the outputs, the microphone and
    // the clients are read afresh and kept fresh. Nothing happens while the mixer is stopped.
    void beginWatching();
    void endWatching();
    bool isPolling() const { return m_timer.isActive(); }

    // Outputs.
    static std::vector<MixerOutput> outputs();
    // Whether the user asked (the page, a chosen output) or the system did (a listener, the timer).
    enum class Origin { manual, automatic };
    void refresh(Origin origin);
    bool selectOutput(const MixerOutput& output, Origin origin);
    float limited(float level, const QString& uid) const;
    void setLevel(float level);
    void readMicrophone();
    void readPanelDevices();
    void panelSelect(const MixerOutput& output);
    void panelLimit(int percent);
    void toggleMicrophone();

    // Clients and mute taps.
    void updateClients();
    // The application shown first (none clears); only regular, running, other applications.
    void focus(const std::optional<plat::RunningApp>& app);
    void prioritize(const MixerClient& client);
    void toggleMute(const MixerClient& client);
    void replace(const MixerClient& client);
    void unmuteAll();

    // Levels and player volumes.
    static bool isPlayer(const QString& bundleId);
    // "Music" or "Spotify"; empty for other applications.
    static QString playerName(const QString& bundleId);
    std::optional<int> appLevel(const MixerClient& client) const;
    void setAppLevel(const MixerClient& client, int percent);
    void toggleAppMute(const MixerClient& client);
    void playerVolume(const MixerClient& client, std::optional<int> value);
    // Drops the player's volume write that waits for the slider to rest, if any.
    void cancelPlayerWrite(const QString& bundleId);
    void resetAppLevels();
    void removeLevel(const QString& bundleId);

    // The model's own notch HUD (microphone notices).
    Island& island() { return m_island; }
    // Read by tests: what the model holds.
    bool hasRoute(const QString& bundleId) const { return m_routes.contains(bundleId); }
    VolumeSession* route(const QString& bundleId) const;
    const ClientMute* mute(const QString& bundleId) const;
    bool hasPendingPlayerWrite(const QString& bundleId) const;
    int listenerCount() const { return int(m_listeners.size()); }
    std::optional<int> remembered(const QString& bundleId) const;

    static std::optional<QString> playerScript(const QString& bundleId, std::optional<int> value);

Q_SIGNALS:
    void devicesChanged();
    void currentChanged();
    void volumeChanged();
    void volumeSettableChanged();
    void microphoneChanged();
    void micMutedChanged();
    void micMuteSettableChanged();
    void clientsChanged();
    void focusedChanged();
    void silencedChanged();
    void issueChanged();
    void playerLevelsChanged();
    void appLevelsChanged();
    void rulesChanged();
    void preferredChanged();

private:
    void silence(const QString& bundleId, bool silenced);
    void setAppLevelValue(const QString& bundleId, std::optional<int> level);
    void setPlayerLevel(const QString& bundleId, std::optional<int> level);

    void listen(ObjectID object, const plat::AudioSystem::Address& address);
    void hardwareChanged();
    void dropDeviceListeners();
    void tick();
    // Removes and releases the mute tap of the application, if any, and un-silences it.
    void dropMute(const QString& bundleId);
    void runPlayerScript(const QString& bundleId, std::optional<int> value);

    std::vector<MixerOutput> m_devices;
    QString m_current;
    std::optional<float> m_volume;
    bool m_volumeSettable = false;
    QString m_microphone = QStringLiteral("Default input");
    std::optional<bool> m_micMuted;
    bool m_micMuteSettable = false;
    std::vector<MixerClient> m_clients;
    std::optional<QString> m_focused;
    QString m_focusName;
    QSet<QString> m_silenced;
    QString m_issue;
    QHash<QString, int> m_playerLevels;
    QMap<QString, OutputRule> m_rules;
    StoredRecord m_rulesStore;
    QString m_preferred;
    plat::Timer m_timer;
    QHash<QString, int> m_appLevels;
    std::map<QString, std::unique_ptr<VolumeSession>> m_routes;
    QHash<QString, int> m_remembered;
    QHash<QString, QDateTime> m_retryAfter;
    QHash<QString, plat::Job> m_playerWrites;
    std::map<QString, ClientMute> m_mutes;
    Island m_island;
    struct Installed {
        ObjectID object;
        plat::AudioSystem::Listener listener;
    };
    std::vector<Installed> m_listeners;
    ObjectID m_watched = plat::AudioSystem::unknownObject;
    std::optional<QString> m_selectedManually;
    bool m_running = false;
};
