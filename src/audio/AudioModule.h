#pragma once

#include "app/Module.h"
#include "audio/MicrophoneControl.h"
#include "audio/PreviewMute.h"
#include "platform/AudioSystem.h"
#include "platform/NotificationCenter.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QObject>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

// The audio module: the Quick Look mute, the microphone toggle and the typing mute, output mute
// and device cycling, the device chooser, the volume limit after a wake or an unlock, and the
// Sound menu with its inputs. Lives as long as Center; main thread only.
class AudioModule : public QObject, public Module {
    Q_OBJECT

public:
    // A toggle is confirmed this long after it was made.
    static constexpr double confirmDelay = 0.15;
    // A typing mute ends this long after the last key.
    static constexpr double typingRestoreDelay = 0.55;
    // Music launched this soon after a media key counts as launched by it.
    static constexpr double musicBlockWindow = 2.0;

    AudioModule();
    ~AudioModule() override;

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Toggles the default input's hardware mute and reports the state confirmed a moment later
    // (none: it failed or could not be confirmed). Overtaken toggles report nothing.
    void toggleMicrophone(std::function<void(std::optional<bool> muted)> completion);
    // A key went down while "audio.typing" is on: mutes a live microphone until typing stops.
    void whileTyping();
    // Ends a typing mute at once.
    void restoreMic();

    // When the last media key was recognised (uptime; minus infinity before the first).
    double lastMediaKey() const { return m_lastMediaKey; }

    PreviewMute& preview() { return m_preview; }
    MicrophoneControl& microphone() { return m_microphone; }

    // Installed by Center: asks the permission gate for the chosen player before driving it.
    std::function<void(const QString& player, std::function<void()> then)> authorizePlayer;

private:
    // A system-defined event: true when a media key was taken over for the chosen player.
    bool mediaKey(const plat::Event& event);
    // Sends the action word ("playpause", "next track", "previous track") to the player.
    void playerAction(const QString& player, const QString& word);
    void sendToPodcasts(const QString& word);
    void controlByScript(const QString& player, const QString& word);
    // The Music blocker: an application finished launching.
    void launched(const plat::RunningApp& app);
    void previewFailed(int status);
    void defaultInputChanged();
    // Whether some process records from the input right now.
    static bool inUse(const MicrophoneControl::Input& input);
    void toggleOutputMute(plat::AudioSystem::ObjectID device);
    void cycle(plat::AudioSystem::ObjectID current, std::uint32_t scope);
    // Makes the device the default of the scope's direction.
    void select(plat::AudioSystem::ObjectID device, std::uint32_t scope);
    void chooseDevices();
    // After a wake or an unlock: the volume limit, and the Quick Look mute built afresh.
    void wake();

    PreviewMute m_preview;
    MicrophoneControl m_microphone;
    std::vector<QMetaObject::Connection> m_observers;
    plat::NotificationCenter::Observation m_unlockObserver;
    plat::AudioSystem::Listener m_inputListener;
    plat::Job m_resume;
    double m_lastMediaKey = -std::numeric_limits<double>::infinity();
};
