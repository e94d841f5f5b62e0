// The mixer's applications: which of them play sound, their helper processes, the health of their
// volume routes and mute taps, the focused application, and muting through a tap.

#include "audio/MixerKit.h"

#include "audio/AudioKeys.h"
#include "audio/HAL.h"
#include "audio/PreviewMute.h"
#include "audio/StreamGain.h"
#include "platform/Text.h"

#include <algorithm>

using namespace plat::AudioSystem;

namespace {

// The player must be running as a regular application other than this one; otherwise nothing is
// returned.
std::optional<plat::RunningApp> runningPlayer(const QString& bundleId)
{
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications())
        if (app.bundleIdentifier() == bundleId && app.isOtherRegularApp())
            return app;
    return std::nullopt;
}

} // namespace

// Builds the client list from the audio processes, then checks routes and mute taps against it,
// adds the players, sorts and publishes. The checks come after the whole scan because they compare
// complete process sets.
void MixerKit::updateClients()
{
    std::vector<plat::RunningApp> candidates;
    for (const plat::RunningApp& app : plat::Workspace::shared().runningApplications())
        if (app.isOtherRegularApp())
            candidates.push_back(app);
    const QString own = plat::Workspace::shared().current().bundleIdentifier();

    // Found clients in the order first met; `index` finds them by bundle identifier.
    std::vector<MixerClient> found;
    QHash<QString, std::size_t> index;
    for (ObjectID process : HAL::ids(Selector::processObjectList)) {
        const auto bundle = HAL::name(process, Selector::processBundleID);
        if (!bundle || bundle->isEmpty() || *bundle == PreviewMute::serviceBundleId || *bundle == own)
            continue;
        // The size is checked along with the status, since a reply of another length would not be
        // a whole pid.
        std::int32_t pid = 0;
        std::uint32_t size = sizeof pid;
        if (getPropertyData(process, {Selector::processPID}, size, &pid) != noErr || size != sizeof pid)
            continue;
        auto owner = std::find_if(candidates.begin(), candidates.end(), [&](const plat::RunningApp& app) {
            return app.pid() == pid && app.bundleIdentifier() == *bundle;
        });
        if (owner == candidates.end()) {
            // A helper: "com.example.App.helper…" belongs to "com.example.App".
            const QString lowered = bundle->toLower();
            // Case is ignored and the ".helper" part is required, so "com.example.AppTwo" is not
            // taken for a helper of "com.example.App".
            owner = std::find_if(candidates.begin(), candidates.end(), [&](const plat::RunningApp& app) {
                const QString id = app.bundleIdentifier();
                return !id.isEmpty() && lowered.startsWith(id.toLower() + QStringLiteral(".helper"));
            });
        }
        if (owner == candidates.end())
            continue;
        const QString id = owner->bundleIdentifier();
        const QString name = owner->localizedName();
        if (id.isEmpty() || name.isEmpty())
            continue;

        // A process counts while it plays, or when a mute or route already serves it. Say a mute
        // covers processes 71 and 72 and 72 pauses: the set stays {71, 72}. Were 72 dropped, the
        // sets would differ and the tap would be rebuilt at each pause.
        std::uint32_t playing = 0;
        bool counts = getUInt32(process, {Selector::processIsRunningOutput}, playing) == noErr && playing == 1;
        if (!counts)
            if (const auto mute = m_mutes.find(id); mute != m_mutes.end())
                counts = mute->second.client.targets.contains(process);
        if (!counts)
            if (const auto route = m_routes.find(id); route != m_routes.end())
                counts = route->second->client().targets.contains(process);
        if (!counts)
            continue;
        if (!index.contains(id)) {
            index.insert(id, found.size());
            found.push_back({id, name, {}});
        }
        found[index.value(id)].targets.insert(process);
    }
    // The pointer leads into `found` and holds only until the next push_back.
    auto clientFor = [&](const QString& id) -> const MixerClient* {
        return index.contains(id) ? &found[index.value(id)] : nullptr;
    };

    // Routes: kept only while whole, rendering, and serving the same processes.
    std::vector<QString> routeIds;
    // The ids are copied because removeLevel() can change m_routes during the loop.
    for (const auto& [id, route] : m_routes)
        routeIds.push_back(id);
    for (const QString& id : routeIds) {
        VolumeSession& route = *m_routes.at(id);
        const MixerClient* client = clientFor(id);
        const bool sound = route.attached() && route.gain().validated.load(std::memory_order_relaxed) && client &&
                           client->targets == route.client().targets;
        if (sound)
            continue;
        // The name is copied because the route may be gone after removeLevel(). When the
        // application is no longer listed, its route goes without a message.
        const QString name = route.client().name;
        removeLevel(id);
        if (client)
            setIssue(QStringLiteral("Restored ") + name +
                     QStringLiteral(" to its original level. Check the output and System Audio Recording access."));
    }

    // Mute taps: rebuilt for a changed process set; a muted application stays listed while it runs.
    std::vector<QString> muteIds;
    for (const auto& [id, mute] : m_mutes)
        muteIds.push_back(id);
    for (const QString& id : muteIds) {
        // A copy, because replace() and dropMute() overwrite or erase the entry.
        const ClientMute mute = m_mutes.at(id);
        if (const MixerClient* client = clientFor(id)) {
            if (client->targets != mute.client.targets || !mute.intact())
                replace(*client);
            continue;
        }
        // No audio process is left, but the application runs and its tap is whole: it stays
        // listed, as the tap recorded it, so the user can still unmute it.
        if (plat::Workspace::shared().running(id) && mute.intact()) {
            index.insert(id, found.size());
            found.push_back(mute.client);
            continue;
        }
        dropMute(id);
    }

    // Players are listed while they run, playing or not.
    for (const QString& player : {AudioKeys::musicApp, AudioKeys::spotifyApp}) {
        // A silent player is listed with no targets. Once it has quit, its level, remembered
        // volume and waiting write are cleared, so nothing is sent to it later.
        if (clientFor(player))
            continue;
        const auto app = runningPlayer(player);
        if (app && !app->localizedName().isEmpty()) {
            index.insert(player, found.size());
            found.push_back({player, app->localizedName(), {}});
        } else if (m_playerLevels.contains(player)) {
            setPlayerLevel(player, std::nullopt);
            m_remembered.remove(player);
            cancelPlayerWrite(player);
        }
    }

    // From here `index` no longer matches `found`, so clientFor() must not be used below. The
    // focused client is then moved to the front while the others keep their order: A, B, C with C
    // focused becomes C, A, B.
    plat::Text::sortFinderOrder<MixerClient>(found, [](const MixerClient& c) { return c.name; });
    if (m_focused) {
        const auto first =
            std::find_if(found.begin(), found.end(), [&](const MixerClient& c) { return c.id == *m_focused; });
        if (first != found.end())
            std::rotate(found.begin(), first, first + 1);
    }
    publish(this, m_clients, std::move(found), &MixerKit::clientsChanged);

    // Only stops the timer. Starting it is left to schedule(), so whoever adds a mute must call
    // that.
    if (!watching && !panelVisible && m_mutes.empty() && m_routes.empty())
        m_timer.stop();
}

// The name is set before publishing, so a slot on focusedChanged reads the matching one. An
// application that does not qualify still leaves its name here while the focus itself is cleared.
void MixerKit::focus(const std::optional<plat::RunningApp>& app)
{
    m_focusName = app ? app->localizedName() : QString();
    std::optional<QString> focused;
    if (app && app->isOtherRegularApp() && !app->bundleIdentifier().isEmpty())
        focused = app->bundleIdentifier();
    publish(this, m_focused, focused, &MixerKit::focusedChanged);
    if (m_running && watching)
        updateClients();
}

// Unlike focus(), this takes the client as it is and updates the list even when the page is not
// showing.
void MixerKit::prioritize(const MixerClient& client)
{
    m_focusName = client.name;
    publish(this, m_focused, std::optional<QString>(client.id), &MixerKit::focusedChanged);
    if (m_running)
        updateClients();
}

// The entry leaves the map before the tap is released, so no lookup meets a released one. The
// silenced mark is cleared even when there was no tap.
void MixerKit::dropMute(const QString& bundleId)
{
    if (const auto it = m_mutes.find(bundleId); it != m_mutes.end()) {
        const ClientMute mute = it->second;
        m_mutes.erase(it);
        mute.release();
    }
    silence(bundleId, false);
}

void MixerKit::toggleMute(const MixerClient& client)
{
    setIssue({});
    if (m_mutes.contains(client.id)) {
        dropMute(client.id);
    } else {
        // The caller's client may be out of date, so the list is read again and the tap made for
        // the processes of now. If the application has gone, nothing is muted.
        updateClients();
        const auto fresh =
            std::find_if(m_clients.begin(), m_clients.end(), [&](const MixerClient& c) { return c.id == client.id; });
        if (fresh == m_clients.end())
            return;
        replace(MixerClient(*fresh));
    }
    schedule();
}

// The new tap is in place before the old one is released, so a muted application is not heard in
// between. If none can be made, the old one is dropped too and the user is told.
void MixerKit::replace(const MixerClient& client)
{
    auto made = ClientMute::make(client);
    if (!made) {
        dropMute(client.id);
        setIssue(QStringLiteral("Couldn’t attach the mute for ") + client.name + QStringLiteral("."));
        return;
    }
    const QString uid = made->uid;
    std::optional<ClientMute> old;
    if (const auto it = m_mutes.find(client.id); it != m_mutes.end())
        old = it->second;
    m_mutes.insert_or_assign(client.id, *made);
    if (old)
        old->release();
    // The application is marked silenced only if the tap is still whole after the delay. The uid
    // ties the check to this tap: after a second replace() within 0.3 seconds, the first check
    // finds another uid and leaves the decision to the second.
    plat::after(muteCheckDelay, this, [this, id = client.id, name = client.name, uid] {
        const auto it = m_mutes.find(id);
        if (it == m_mutes.end() || it->second.uid != uid)
            return; // replaced or removed meanwhile
        if (it->second.intact()) {
            silence(id, true);
            return;
        }
        dropMute(id);
        setIssue(name + QStringLiteral(" couldn’t be muted."));
    });
}

// Covers both ways of being muted: taps, and routes whose level is 0.
void MixerKit::unmuteAll()
{
    std::vector<QString> muteIds;
    for (const auto& [id, mute] : m_mutes)
        muteIds.push_back(id);
    for (const QString& id : muteIds)
        dropMute(id);

    // The default of -1 keeps a route without a recorded level from passing for one at 0.
    std::vector<QString> routeIds;
    for (const auto& [id, route] : m_routes)
        if (m_appLevels.value(id, -1) == 0)
            routeIds.push_back(id);
    for (const QString& id : routeIds) {
        // Goes back to the remembered level, say 40, or to 100 without one. If the application is
        // no longer listed, its route is removed instead.
        const int level = m_remembered.value(id, 100);
        const auto client =
            std::find_if(m_clients.begin(), m_clients.end(), [&](const MixerClient& c) { return c.id == id; });
        if (client != m_clients.end())
            setAppLevel(MixerClient(*client), level);
        else
            removeLevel(id);
    }
    schedule();
}

// The pointer holds until this application's entry is erased; changes to other entries do not move
// it, as std::map keeps its elements in place.
const ClientMute* MixerKit::mute(const QString& bundleId) const
{
    const auto it = m_mutes.find(bundleId);
    return it == m_mutes.end() ? nullptr : &it->second;
}
