/*
 * Ties the audio tools to the settings, the system's notices and the event stream. start() applies
 * the stored Quick Look mute and installs the listener and observers, and stop() takes them down
 * again. In between, run() carries out a tool by its id, changed() follows a setting, and handle()
 * receives the kinds of event that eventTypes() asks for. Slower work is posted, so that callbacks
 * return quickly.
 */
#include "audio/AudioModule.h"

#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "audio/AudioMenu.h"
#include "audio/HAL.h"
#include "platform/Dialogs.h"
#include "platform/Notices.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <cmath>

using namespace plat::AudioSystem;

namespace {

const QString off = QStringLiteral("Off");
// Matched against the stored player choice as text, so a different wording here would make the
// default look like a chosen player.
const QString defaultPlayer = QStringLiteral("Default");
const QString mediaKeys = QStringLiteral("Media keys");

} // namespace

AudioModule::AudioModule() = default;

AudioModule::~AudioModule() = default;

std::vector<Feature> AudioModule::features() const
{
    return catalogue();
}

void AudioModule::start()
{
    // Set before the stored setting is applied, since that may start the mute at once and a
    // failure then needs somewhere to go.
    m_preview.failure = [this](int status) { previewFailed(status); };
    changed(AudioKeys::preview);
    Listener input = addListener(systemObject, {Selector::defaultInputDevice}, this, [this](ObjectID, const Address&) {
        plat::post(this, [this] { defaultInputChanged(); });
    });
    // Kept only if it was registered. Otherwise the module runs on without noticing changes of the
    // default input.
    if (input.status() == noErr)
        m_inputListener = std::move(input);
    m_observers.push_back(connect(&plat::Notices::shared(), &plat::Notices::didWake, this, &AudioModule::wake));
    m_observers.push_back(
        connect(&plat::Workspace::shared(), &plat::Workspace::didLaunch, this, &AudioModule::launched));
    // Unlocking the screen gets the same treatment as waking, so wake() can run twice in a row and
    // has to tolerate that.
    m_unlockObserver = plat::NotificationCenter::distributed().observe(plat::Notices::screenIsUnlockedNotice,
                                                                       [this](const QString&) { wake(); });
}

void AudioModule::stop()
{
    m_preview.stop();
    m_inputListener.remove();
    restoreMic(); // a microphone muted for typing is not left muted
    for (const auto& observer : m_observers)
        disconnect(observer);
    // Emptied so that a later start() begins with no old connections in the list.
    m_observers.clear();
    m_unlockObserver.remove();
}

void AudioModule::run(const QString& id)
{
    const bool input = id == AudioKeys::input || id == AudioKeys::mic;
    // Without a default device the tools receive `unknownObject` and must cope with it.
    const ObjectID device = defaultDevice(input ? Scope::input : Scope::output).value_or(unknownObject);
    if (id == AudioKeys::mic)
        toggleMicrophone({});
    else if (id == AudioKeys::mute)
        toggleOutputMute(device);
    else if (id == AudioKeys::output || id == AudioKeys::input)
        cycle(device, input ? Scope::input : Scope::output);
    else if (id == AudioKeys::devices)
        chooseDevices();
}

// The id only says which setting changed; the value is read afresh. Turning typing on needs no
// step here, because handle() acts at the next key press, but turning it off must give back a
// microphone that is still muted.
void AudioModule::changed(const QString& id)
{
    if (id == AudioKeys::preview) {
        if (Pref::defaults().boolean(AudioKeys::preview))
            m_preview.start();
        else
            m_preview.stop();
    } else if (id == AudioKeys::typing && !Pref::defaults().boolean(AudioKeys::typing)) {
        restoreMic();
    }
}

bool AudioModule::handle(plat::EventType type, plat::Event& event)
{
    const auto& defaults = Pref::defaults();
    switch (type) {
    case plat::EventType::leftMouseDown:
    case plat::EventType::leftMouseUp:
        return defaults.boolean(AudioKeys::showInputs) && AudioMenu::showInputs(event);
    case plat::EventType::keyDown:
        if (defaults.boolean(AudioKeys::typing))
            plat::post(this, [this] { whileTyping(); }); // the tap callback returns at once
        return false;
    case plat::EventType::systemDefined:
        return mediaKey(event);
    default:
        return false;
    }
}

// Must agree with handle(): a kind listed here needs a case there, and a case there is of use only
// if its kind is listed here. With only showInputs on and the player and music choices at their
// defaults, the list holds just the left button's press and release.
std::vector<plat::EventType> AudioModule::eventTypes() const
{
    const auto& defaults = Pref::defaults();
    std::vector<plat::EventType> types;
    if (defaults.boolean(AudioKeys::showInputs))
        types.insert(types.end(), {plat::EventType::leftMouseDown, plat::EventType::leftMouseUp});
    if (defaults.boolean(AudioKeys::typing))
        types.push_back(plat::EventType::keyDown);
    const QString player = defaults.string(AudioKeys::player);
    // An empty player setting counts as the default. Media keys are wanted when either another
    // player is chosen or music is set to them.
    if ((!player.isEmpty() && player != defaultPlayer) || defaults.string(AudioKeys::music) == mediaKeys)
        types.push_back(plat::EventType::systemDefined);
    return types;
}

void AudioModule::previewFailed(int status)
{
    // The mute has already stopped itself: the setting now says so too.
    Pref::set(AudioKeys::preview, false);
    plat::Dialogs::showMessage(QStringLiteral("Quick Look couldn’t be muted"),
                               QStringLiteral("macOS returned %1. The private mute connection could not be "
                                              "established. Turn Mute Quick Look on again to retry.")
                                   .arg(std::int32_t(status)));
}

// Applies the volume limit again and rebuilds the Quick Look mute. With a limit of "30%", an
// output at 0.5 is lowered to 0.3, while one at 0.2 stays as it is.
void AudioModule::wake()
{
    QString limit = Pref::defaults().string(AudioKeys::limit);
    limit.chop(1); // "30%" → "30"; "Off" reads as no number
    bool isNumber = false;
    const float percent = limit.toFloat(&isNumber);
    // The number test alone is not enough, because toFloat() also accepts texts such as "inf" and
    // "nan".
    if (isNumber && std::isfinite(percent)) {
        const ObjectID output = defaultDevice(Scope::output).value_or(unknownObject);
        const Address volume{Selector::virtualMainVolume, Scope::output, mainElement};
        float level = 0;
        // Only ever lowered.
        if (getFloat(output, volume, level) == noErr && level > percent / 100)
            setFloat(output, volume, std::clamp(percent / 100, 0.0f, 1.0f));
    }
    if (Pref::defaults().boolean(AudioKeys::preview)) {
        // Stopped first so that the mute is set up anew; if that fails, the callback from start()
        // turns the setting off.
        m_preview.stop();
        m_preview.start();
    }
}
