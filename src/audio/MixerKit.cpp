// The mixer's life cycle and its output side: listeners, the refresh timer, the output list, the
// default output with its volume and rules, the preferred output and the microphone.

#include "audio/MixerKit.h"

#include "app/Center.h"
#include "app/CenterKeys.h"
#include "app/Pref.h"
#include "audio/AudioKeys.h"
#include "audio/AudioModule.h"
#include "audio/HAL.h"

#include <algorithm>
#include <cmath>

using namespace plat::AudioSystem;

namespace {

// The device's main volume, when it reads as a number from 0 to 1.
std::optional<float> mainVolume(ObjectID device)
{
    // Starts at 0 only as a place to read into. A failed read, NaN or a value outside 0 to 1 all
    // come back as nullopt, so callers need to tell "no usable volume" from silence.
    float value = 0;
    if (getFloat(device, {Selector::virtualMainVolume, Scope::output, mainElement}, value) != noErr ||
        !std::isfinite(value) || value < 0 || value > 1)
        return std::nullopt;
    return value;
}

// The unknown object is ruled out first, so a missing default output simply counts as not
// settable.
bool volumeIsSettable(ObjectID device)
{
    return device != unknownObject && isSettable(device, {Selector::virtualMainVolume, Scope::output, mainElement});
}

// True only when the hardware accepted the value. Pass a finite level, because std::clamp does not
// repair NaN; limited() turns NaN into 0 beforehand.
bool writeVolume(ObjectID device, float level)
{
    return setFloat(device, {Selector::virtualMainVolume, Scope::output, mainElement}, std::clamp(level, 0.0f, 1.0f)) ==
           noErr;
}

// An empty id means the device is not in the list. That covers a missing default output as well as
// one that outputs() left out, for example for lack of a UID.
QString currentId(const std::vector<MixerOutput>& outs, ObjectID device)
{
    const auto it = std::find_if(outs.begin(), outs.end(), [&](const MixerOutput& o) { return o.device == device; });
    return it == outs.end() ? QString() : it->id;
}

} // namespace

MixerKit::MixerKit() : m_rulesStore(Pref::defaults(), AudioKeys::outputRules)
{
    auto& defaults = Pref::defaults();
    if (const auto rules = OutputRule::decode(defaults.data(AudioKeys::outputRules)))
        m_rules = *rules;
    else
        m_rulesStore.markUnreadable(); // nothing when nothing is stored
    m_preferred = defaults.string(AudioKeys::preferredOutput);
    // The output in use now is no newly connected one: the first refresh must not apply its preset.
    m_current = currentId(outputs(), defaultDevice(Scope::output).value_or(unknownObject));
}

MixerKit::~MixerKit() = default;

// Changes the published value only and writes nothing to the device. setLevel() is the path that
// moves the hardware volume.
void MixerKit::setVolume(std::optional<float> volume)
{
    publish(this, m_volume, volume, &MixerKit::volumeChanged);
}

// Records a mute state that was read. It does not switch the microphone.
void MixerKit::setMicMuted(std::optional<bool> muted)
{
    publish(this, m_micMuted, muted, &MixerKit::micMutedChanged);
}

// Encoding comes before publishing because publishing moves the map away. A slot on rulesChanged
// therefore finds the new rules already handed to the store.
void MixerKit::setRules(QMap<QString, OutputRule> rules)
{
    m_rulesStore.write(OutputRule::encode(rules));
    publish(this, m_rules, std::move(rules), &MixerKit::rulesChanged);
}

// Stored first, since the uid is moved from afterwards. Nothing switches here: refresh() acts on
// the preference, and an empty uid means there is none.
void MixerKit::setPreferred(QString uid)
{
    Pref::defaults().set(AudioKeys::preferredOutput, uid);
    publish(this, m_preferred, std::move(uid), &MixerKit::preferredChanged);
}

// Looks up m_current in m_devices. Both are published one after the other, devices first, so a
// slot on devicesChanged still sees the previous current id and can get nullopt here.
std::optional<MixerOutput> MixerKit::output() const
{
    const auto it =
        std::find_if(m_devices.begin(), m_devices.end(), [&](const MixerOutput& o) { return o.id == m_current; });
    if (it == m_devices.end())
        return std::nullopt;
    return *it;
}

// Life cycle.

void MixerKit::listen(ObjectID object, const Address& address)
{
    // The handle has to be kept, because destroying it unregisters the listener. One that failed
    // to install is dropped and the mixer goes on without it.
    Listener listener = addListener(object, address, this, [this](ObjectID, const Address&) {
        // One more turn of the main loop, never inline.
        plat::post(this, [this] { hardwareChanged(); });
    });
    if (listener.status() == noErr && listener.isActive())
        m_listeners.push_back({object, std::move(listener)});
}

// Runs from a posted call, so stop() may have come first; hence the check. Broken routes are
// collected with their names before any is removed, so that m_routes is not walked while
// removeLevel() works on it and the name is still there for the message.
void MixerKit::hardwareChanged()
{
    if (!m_running)
        return;
    std::vector<std::pair<QString, QString>> detached;
    for (const auto& [id, route] : m_routes)
        if (!route->attached())
            detached.emplace_back(id, route->client().name);
    for (const auto& [id, name] : detached) {
        removeLevel(id);
        setIssue(QStringLiteral("The output changed. Restored original playback for ") + name + QStringLiteral("."));
    }
    refresh(Origin::automatic);
}

// A second call does nothing. The flag is set before refresh(), which returns at once while the
// mixer is not running. The volume listener is not installed here but in refresh(), once the
// default output is known.
void MixerKit::start()
{
    if (m_running)
        return;
    m_running = true;
    listen(systemObject, {Selector::devices});
    listen(systemObject, {Selector::defaultOutputDevice});
    listen(systemObject, {Selector::serviceRestarted});
    refresh(Origin::automatic);
}

// The flag falls first: the schedule() call inside unmuteAll() then cannot start the timer again,
// and hardware changes already posted are ignored.
void MixerKit::stop()
{
    m_running = false;
    m_listeners.clear(); // each handle unregisters its own listener
    // Without this reset, a later start() with the same default output would find it "already
    // watched" and install no volume listener.
    m_watched = unknownObject;
    m_timer.stop();
    for (plat::Job& write : m_playerWrites)
        write.cancel();
    m_playerWrites.clear();
    resetAppLevels();
    unmuteAll();
    m_island.dismiss();
}

// Call this after anything that changes the flags, the mutes or the routes. It stops the timer
// before deciding, so each call also begins a new interval.
void MixerKit::schedule()
{
    m_timer.stop();
    if (!m_running)
        return;
    if (!watching && !panelVisible && m_mutes.empty() && m_routes.empty())
        return;
    m_timer.setTolerance(refreshTolerance);
    m_timer.start(refreshInterval, plat::Repeat::repeating, [this] { tick(); });
}

// The flag is set before the reads so that refresh() and updateClients() see the page as showing;
// updateClients() would otherwise stop the timer when no route, mute or panel needs it.
void MixerKit::beginWatching()
{
    if (!m_running)
        return;
    watching = true;
    refresh(Origin::manual);
    updateClients();
    schedule();
}

// The timer may go on after this, because the panel, a mute or a route can still need it.
void MixerKit::endWatching()
{
    if (!m_running)
        return;
    watching = false;
    schedule();
}

// The page gets a full refresh with rules enforced, the panel only a reading. The clients are
// updated in either case and also with no view open, since that is where routes and mute taps are
// checked.
void MixerKit::tick()
{
    if (watching)
        refresh(Origin::manual);
    else if (panelVisible)
        readPanelDevices();
    updateClients();
}

// Keeps the listeners on the system object, which must outlive a change of default output. Erasing
// an entry destroys its handle and so unregisters it.
void MixerKit::dropDeviceListeners()
{
    std::erase_if(m_listeners, [](const Installed& installed) { return installed.object != systemObject; });
}

// Outputs.

std::vector<MixerOutput> MixerKit::outputs()
{
    std::vector<MixerOutput> outs;
    QSet<QString> seen;
    // Devices without a UID are skipped because rules and the preference are keyed by it. Of
    // several devices with one UID, the first stands.
    for (ObjectID device : HAL::devices(Scope::output)) {
        const auto uid = HAL::name(device, Selector::deviceUID);
        if (!uid || uid->isEmpty() || seen.contains(*uid))
            continue;
        seen.insert(*uid);
        // Starts at 1 so that a device that cannot answer counts as alive; only a clear 0 removes
        // it.
        std::uint32_t alive = 1;
        if (getUInt32(device, {Selector::deviceIsAlive}, alive) == noErr && alive == 0)
            continue;
        auto name = HAL::name(device, Selector::name);
        // A device without a name stays selectable: object 57 is listed as "Output 57".
        if (!name || name->isEmpty())
            name = QStringLiteral("Output ") + QString::number(device);
        outs.push_back({*uid, *name, device});
    }
    return outs;
}

// Publishes the outputs, moves the volume listener to the default output, switches to a returned
// preferred output, then enforces the rule of the current one. The comparisons with the old
// m_devices and m_current have to be made before those are published.
void MixerKit::refresh(Origin origin)
{
    if (!m_running)
        return;
    // In the background there is nothing to enforce without a preferred output or a rule.
    if (origin == Origin::automatic && !watching && m_preferred.isEmpty() && m_rules.isEmpty())
        return;
    const std::vector<MixerOutput> outs = outputs();
    // Compares with the previous list: with A known, B preferred and A and B now present, B has
    // returned. An empty previous list does not count, so the first refresh never switches. A
    // preferred output still absent also passes here and is filtered out by the search in the new
    // list below.
    const bool preferredReturned =
        !m_devices.empty() && !m_preferred.isEmpty() &&
        std::none_of(m_devices.begin(), m_devices.end(), [&](const MixerOutput& o) { return o.id == m_preferred; });
    publish(this, m_devices, outs, &MixerKit::devicesChanged);

    const ObjectID def = defaultDevice(Scope::output).value_or(unknownObject);
    const QString id = currentId(outs, def);
    const bool outputChanged = id != m_current;
    publish(this, m_current, id, &MixerKit::currentChanged);

    // Only one device is listened to at a time, the default output. Its listener is what reports
    // volume changes made outside the mixer.
    if (def != m_watched) {
        dropDeviceListeners();
        m_watched = def;
        if (def != unknownObject)
            listen(def, {Selector::virtualMainVolume, Scope::output, mainElement});
    }

    // A successful switch does not change the default device held in this pass; the steps below
    // still treat the earlier one, and the system listener brings a refresh for the new one.
    if (preferredReturned) {
        const auto it =
            std::find_if(outs.begin(), outs.end(), [&](const MixerOutput& o) { return o.id == m_preferred; });
        if (it != outs.end() && it->device != def && !selectOutput(*it, Origin::automatic))
            setIssue(QStringLiteral("Couldn’t switch to ") + it->name + QStringLiteral("."));
    }

    const std::optional<float> reading = mainVolume(def);
    if (reading) {
        // The rule's automatic level applies only when the output changed without the user
        // choosing it; otherwise the ceiling alone counts. The volume is only ever lowered here.
        // With a limit of 0.5 and the slack of 0.003, a reading of 0.502 is left alone and 0.51 is
        // written down to 0.5.
        if (const auto rule = m_rules.constFind(id); rule != m_rules.constEnd()) {
            const bool chosenByHand = m_selectedManually == id;
            const float target = outputChanged && !chosenByHand ? rule->automatic(*reading)
                                                                : std::min(*reading, OutputRule::limit(rule->ceiling));
            if (*reading > target + ceilingSlack && !writeVolume(def, target))
                setIssue(QStringLiteral("The device declined its volume limit."));
        }
    }
    // The hand-chosen mark serves one output change. Later automatic changes then get the
    // automatic level again.
    if (outputChanged)
        m_selectedManually.reset();
    // The reading before any lowering: the lowering announces itself and brings another refresh.
    setVolume(reading);
    publish(this, m_volumeSettable, volumeIsSettable(def), &MixerKit::volumeSettableChanged);
    if (watching || origin == Origin::manual)
        readMicrophone();
}

// True means the system accepted the switch; m_current follows with the next reading.
bool MixerKit::selectOutput(const MixerOutput& output, Origin origin)
{
    // The device object may be gone or stand for something else since the list was read, so its
    // UID must still match.
    if (HAL::name(output.device, Selector::deviceUID) != output.id)
        return false;
    float reading = 0;
    // The volume is lowered before the switch, so that sound does not start above the limit. If
    // lowering is declined, the switch is abandoned; if the volume cannot be read, the switch goes
    // ahead without it.
    if (getFloat(output.device, {Selector::virtualMainVolume, Scope::output, mainElement}, reading) == noErr) {
        if (const auto rule = m_rules.constFind(output.id); rule != m_rules.constEnd()) {
            float target = 0;
            if (std::isfinite(reading))
                target = origin == Origin::automatic ? rule->automatic(reading)
                                                     : std::min(reading, OutputRule::limit(rule->ceiling));
            if (reading > target && !writeVolume(output.device, target))
                return false;
        }
    }
    // Before the switch: the refresh it brings applies only the ceiling to a hand-chosen output.
    m_selectedManually = origin == Origin::automatic ? std::nullopt : std::optional<QString>(output.id);
    if (setUInt32(systemObject, {Selector::defaultOutputDevice}, output.device) == noErr)
        return true;
    m_selectedManually.reset();
    return false;
}

// With a limit of 0.5, a level of 0.8 becomes 0.5 and -0.1 becomes 0. NaN and infinity give 0, the
// quiet side, and an output without a rule is limited to 1.
float MixerKit::limited(float level, const QString& uid) const
{
    const auto rule = m_rules.constFind(uid);
    const float most = rule == m_rules.constEnd() ? 1.0f : OutputRule::limit(rule->ceiling);
    if (!std::isfinite(level))
        return 0;
    return std::min(std::max(level, 0.0f), most);
}

void MixerKit::setLevel(float level)
{
    const auto shown = output();
    if (!shown || defaultDevice(Scope::output) != shown->device) {
        refresh(Origin::manual); // the page showed a stale output
        return;
    }
    const float applied = limited(level, shown->id);
    if (writeVolume(shown->device, applied)) {
        // Publishes the limited level, not the requested one, so a slider dragged past the ceiling
        // falls back to it.
        setVolume(applied);
        setIssue({});
    } else {
        setIssue(QStringLiteral("This output does not support volume changes."));
    }
}

void MixerKit::readMicrophone()
{
    const ObjectID input = defaultDevice(Scope::input).value_or(unknownObject);
    auto name = HAL::name(input, Selector::name);
    if (!name || name->isEmpty())
        name = QStringLiteral("Default input");
    // Stays empty when the input has no readable mute, which views must tell apart from "not
    // muted".
    std::optional<bool> muted;
    std::uint32_t value = 0;
    const Address mute{Selector::mute, Scope::input, mainElement};
    if (getUInt32(input, mute, value) == noErr)
        muted = value != 0;
    const bool settable = input != unknownObject && isSettable(input, mute);
    publish(this, m_microphone, *name, &MixerKit::microphoneChanged);
    setMicMuted(muted);
    publish(this, m_micMuteSettable, settable, &MixerKit::micMuteSettableChanged);
}

// Reads and publishes for the panel without switching outputs or lowering a volume; that remains
// the work of refresh().
void MixerKit::readPanelDevices()
{
    const std::vector<MixerOutput> outs = outputs();
    const ObjectID def = defaultDevice(Scope::output).value_or(unknownObject);
    const QString id = currentId(outs, def);
    const std::optional<float> reading = mainVolume(def);
    publish(this, m_devices, outs, &MixerKit::devicesChanged);
    publish(this, m_current, id, &MixerKit::currentChanged);
    setVolume(reading);
    publish(this, m_volumeSettable, volumeIsSettable(def), &MixerKit::volumeSettableChanged);
}

void MixerKit::panelSelect(const MixerOutput& output)
{
    if (!m_running || output.id == m_current)
        return;
    if (selectOutput(output, Origin::manual))
        setIssue({});
    else
        setIssue(QStringLiteral("Couldn’t switch to ") + output.name + QStringLiteral("."));
    // Read again after a failure too, so the panel shows the output really in use.
    readPanelDevices();
}

// Zero removes the ceiling and 1 to 100 sets it. The rest of an existing rule is kept, since it is
// copied and only the ceiling changes. Nothing is stored if the shown output is no longer the
// default or its volume is unknown.
void MixerKit::panelLimit(int percent)
{
    const auto shown = output();
    if (!m_running || !shown)
        return;
    if (defaultDevice(Scope::output) != shown->device)
        return;
    if (!m_volume || percent < 0 || percent > 100)
        return;
    QMap<QString, OutputRule> rules = m_rules;
    OutputRule rule = rules.value(shown->id, OutputRule{shown->name, std::nullopt, std::nullopt});
    rule.ceiling = percent == 0 ? std::nullopt : std::optional<int>(percent);
    rules.insert(shown->id, rule);
    setRules(std::move(rules));
    refresh(Origin::manual); // the ceiling holds at once
}

void MixerKit::toggleMicrophone()
{
    if (!center)
        return;
    // The callback may come after the mixer is destroyed, so it holds a guarded pointer instead of
    // this.
    QPointer<MixerKit> self = this;
    center->audio().toggleMicrophone([self](std::optional<bool> muted) {
        if (!self)
            return;
        self->readMicrophone();
        // The notice appears only when the reported state is known and matches the one just read
        // from the hardware, so it cannot announce a mute that did not take hold.
        if (!muted || self->m_micMuted != muted || !Pref::defaults().boolean(CenterKeys::sessionIsland))
            return;
        Island::Message message;
        message.symbol = *muted ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill");
        message.title = *muted ? QStringLiteral("Microphone muted") : QStringLiteral("Microphone on");
        message.detail = self->m_microphone;
        message.display = Island::displayUnderPointer();
        self->m_island.notice = std::move(message);
        self->m_island.ensurePanel();
        self->m_island.present(Island::Form::expanded);
    });
}
