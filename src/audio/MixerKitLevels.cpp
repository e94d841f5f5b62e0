// The mixer's per-application levels (volume routes below 100 %, mute by level 0) and the players'
// own volumes, read and set by script behind the Automation permission.

#include "audio/MixerKit.h"

#include "app/Center.h"
#include "audio/AppVolumeRoute.h"
#include "audio/AudioKeys.h"
#include "platform/AppleScript.h"
#include "platform/Clock.h"

#include <algorithm>

// Returns early when the set already agrees, so silencedChanged fires only on a real change.
// appLevel reads this set before the stored levels, so membership makes an app show 0.
void MixerKit::silence(const QString& bundleId, bool silenced)
{
    if (silenced == m_silenced.contains(bundleId))
        return;
    if (silenced)
        m_silenced.insert(bundleId);
    else
        m_silenced.remove(bundleId);
    Q_EMIT silencedChanged();
}

// An empty level erases the entry. With 40 stored, 40 is no change and an empty level removes it;
// with nothing stored, an empty level is no change, because an empty optional never equals a
// number.
void MixerKit::setAppLevelValue(const QString& bundleId, std::optional<int> level)
{
    if (m_appLevels.contains(bundleId) ? level == m_appLevels.value(bundleId) : !level)
        return;
    if (level)
        m_appLevels.insert(bundleId, *level);
    else
        m_appLevels.remove(bundleId);
    Q_EMIT appLevelsChanged();
}

// Follows the same rule as setAppLevelValue. A missing entry means the player's volume is unknown,
// and setAppLevel then refuses to change it.
void MixerKit::setPlayerLevel(const QString& bundleId, std::optional<int> level)
{
    if (m_playerLevels.contains(bundleId) ? level == m_playerLevels.value(bundleId) : !level)
        return;
    if (level)
        m_playerLevels.insert(bundleId, *level);
    else
        m_playerLevels.remove(bundleId);
    Q_EMIT playerLevelsChanged();
}

bool MixerKit::isPlayer(const QString& bundleId)
{
    return bundleId == AudioKeys::musicApp || bundleId == AudioKeys::spotifyApp;
}

// The result is empty for other applications, which playerVolume uses to turn them away.
QString MixerKit::playerName(const QString& bundleId)
{
    if (bundleId == AudioKeys::musicApp)
        return QStringLiteral("Music");
    if (bundleId == AudioKeys::spotifyApp)
        return QStringLiteral("Spotify");
    return {};
}

// The map keeps ownership. The pointer is null without a route and must not be kept past
// removeLevel, which destroys the session.
VolumeSession* MixerKit::route(const QString& bundleId) const
{
    const auto it = m_routes.find(bundleId);
    return it == m_routes.end() ? nullptr : it->second.get();
}

// An entry alone proves nothing: the timer's callback can return before removing its own, so the
// handle is asked as well.
bool MixerKit::hasPendingPlayerWrite(const QString& bundleId) const
{
    const auto it = m_playerWrites.constFind(bundleId);
    return it != m_playerWrites.constEnd() && it->isPending();
}

std::optional<int> MixerKit::remembered(const QString& bundleId) const
{
    if (!m_remembered.contains(bundleId))
        return std::nullopt;
    return m_remembered.value(bundleId);
}

// The order decides the answer. A player has its last known volume or none; for other apps silence
// beats a stored level, and an app with targets but no stored level counts as 100. Empty means
// there is no level to show.
std::optional<int> MixerKit::appLevel(const MixerClient& client) const
{
    if (isPlayer(client.id)) {
        if (!m_playerLevels.contains(client.id))
            return std::nullopt;
        return m_playerLevels.value(client.id);
    }
    if (m_silenced.contains(client.id))
        return 0;
    if (m_appLevels.contains(client.id))
        return m_appLevels.value(client.id);
    if (!client.targets.empty())
        return 100;
    return std::nullopt;
}

void MixerKit::cancelPlayerWrite(const QString& bundleId)
{
    if (auto it = m_playerWrites.find(bundleId); it != m_playerWrites.end()) {
        it->cancel();
        m_playerWrites.erase(it);
    }
}

// Players are written by script after a delay, other apps through a route that exists only below
// 100. An app at 100 loses its route, and one without a route gets it on the first lower level.
void MixerKit::setAppLevel(const MixerClient& client, int percent)
{
    const int p = std::clamp(percent, 0, 100);
    // The caller's client may have left the list since its row was drawn.
    if (std::none_of(m_clients.begin(), m_clients.end(), [&](const MixerClient& c) { return c.id == client.id; }))
        return;

    if (isPlayer(client.id)) {
        if (!m_playerLevels.contains(client.id))
            return; // its volume must have been read first
        // Must run before setPlayerLevel overwrites the old value. A drag through 60, 30, 5 and 0
        // remembers 5, the last level above zero, and toggleAppMute returns to it.
        if (p == 0 && m_playerLevels.value(client.id) > 0)
            m_remembered.insert(client.id, m_playerLevels.value(client.id));
        setPlayerLevel(client.id, p);
        if (m_running) {
            // A drag sends one script once it rests, with the level it rested at.
            cancelPlayerWrite(client.id);
            // The stored level is compared again when the timer fires, since a read may have
            // changed or cleared it meanwhile. The fallback -1 can't equal p, which lies between 0
            // and 100, so a cleared level sends nothing.
            m_playerWrites.insert(client.id, plat::after(playerWriteDelay, this, [this, client, p] {
                                      if (!m_running || m_playerLevels.value(client.id, -1) != p)
                                          return;
                                      m_playerWrites.remove(client.id);
                                      playerVolume(client, p);
                                  }));
        }
        return;
    }

    if (p == 0) {
        // appLevel gives 100 for an app that has targets but no route yet, so muting it directly
        // remembers 100.
        if (const auto level = appLevel(client); level && *level > 0)
            m_remembered.insert(client.id, *level);
    } else if (p == 100) {
        setIssue({});
        removeLevel(client.id);
        dropMute(client.id);
        schedule();
        return;
    }

    // An existing route only changes its gain, 35 becoming 0.35. At 0 the route stays open with
    // zero gain.
    if (const auto it = m_routes.find(client.id); it != m_routes.end()) {
        it->second->gain().setLevel(std::min(float(p) / 100, 1.0f));
    } else {
        if (client.targets.empty())
            return;
        if (const auto retry = m_retryAfter.constFind(client.id); retry != m_retryAfter.constEnd()) {
            if (*retry > plat::Clock::now())
                return; // a failed attempt was too recent; its message still stands
            m_retryAfter.remove(client.id);
        }
        if (!m_running)
            return;
        // The list is refreshed before a route is built, and the app must still have the targets
        // the caller saw. Otherwise the route would be made for playback the user didn't choose.
        updateClients();
        const auto fresh =
            std::find_if(m_clients.begin(), m_clients.end(), [&](const MixerClient& c) { return c.id == client.id; });
        if (fresh == m_clients.end() || fresh->targets != client.targets) {
            setIssue(QStringLiteral("Playback changed. Try the current app again."));
            return;
        }
        std::unique_ptr<VolumeSession> route;
        try {
            route = std::make_unique<AppVolumeRoute>(*fresh, p);
        } catch (const AppVolumeRoute::Error& error) {
            // retryDelay counts seconds and addMSecs takes milliseconds, so 2 would become 2000.
            // Until then, further calls for this app, such as those from a drag, return without
            // building a route.
            m_retryAfter.insert(client.id, plat::Clock::now().addMSecs(qint64(retryDelay * 1000)));
            setIssue(error.localizedDescription());
            return;
        }
        m_routes.emplace(client.id, std::move(route));
        // The mute is dropped only once the route has been built, so a failed attempt leaves it in
        // place.
        dropMute(client.id);
        schedule();
    }

    setIssue({});
    // Both the new and the existing route end here. Level 0 is stored as silence and as a level,
    // and any higher level lifts the silence again.
    silence(client.id, p == 0);
    setAppLevelValue(client.id, p);
}

// Without a route nothing changes. Otherwise the stored level, the remembered level and the
// silence go with the route.
void MixerKit::removeLevel(const QString& bundleId)
{
    const auto it = m_routes.find(bundleId);
    if (it == m_routes.end())
        return;
    // The session leaves the map before it is closed, so by the time close() runs, route() no
    // longer finds it.
    std::unique_ptr<VolumeSession> route = std::move(it->second);
    m_routes.erase(it);
    route->close();
    setAppLevelValue(bundleId, std::nullopt);
    m_remembered.remove(bundleId);
    silence(bundleId, false);
}

void MixerKit::resetAppLevels()
{
    // removeLevel erases from m_routes, which would invalidate a loop running over the map, so the
    // ids are copied first.
    std::vector<QString> ids;
    for (const auto& [id, route] : m_routes)
        ids.push_back(id);
    for (const QString& id : ids)
        removeLevel(id);
    schedule();
}

void MixerKit::toggleAppMute(const MixerClient& client)
{
    const auto level = appLevel(client);
    if (!level)
        return;
    const bool player = isPlayer(client.id);
    // An app without a route has no gain to set to zero, so its mute goes through toggleMute
    // instead.
    if (!player && !m_routes.contains(client.id)) {
        if (m_running)
            toggleMute(client);
        return;
    }
    if (*level != 0) {
        setAppLevel(client, 0);
        return;
    }
    // A player found at 0 by a read has no earlier level to return to, and guessing one could be
    // loud.
    if (player && !m_remembered.contains(client.id)) {
        setIssue(QStringLiteral("Choose a volume on the ") + client.name + QStringLiteral(" slider to unmute."));
        return;
    }
    // The fallback of 100 serves only routed apps, since players without a remembered level have
    // returned above. It makes setAppLevel remove the route.
    setAppLevel(client, m_remembered.value(client.id, 100));
}

// Without a value the set line is empty and the script only reads; with 130 it sets 100. Both
// forms return the resulting volume. Only the two player ids get past the check and into the
// source text.
std::optional<QString> MixerKit::playerScript(const QString& bundleId, std::optional<int> value)
{
    if (!isPlayer(bundleId))
        return std::nullopt;
    const QString set =
        value ? QStringLiteral("set sound volume to ") + QString::number(std::clamp(*value, 0, 100)) : QString();
    return QStringList{QStringLiteral("with timeout of 2 seconds"),
                       QStringLiteral("    tell application id \"") + bundleId + QStringLiteral("\""),
                       QStringLiteral("        ") + set,
                       QStringLiteral("        return sound volume as integer"),
                       QStringLiteral("    end tell"),
                       QStringLiteral("end timeout")}
        .join(QLatin1Char('\n'));
}

void MixerKit::playerVolume(const MixerClient& client, std::optional<int> value)
{
    const QString name = playerName(client.id);
    if (name.isEmpty() || !center)
        return;
    Center& gate = *center;
    if (gate.state(PermissionKey::automation(client.id)) != PermissionState::granted)
        setPlayerLevel(client.id, std::nullopt); // no level shows until a read succeeds

    const Feature entry{
        AudioKeys::player,
        Group::audio,
        QStringLiteral("Adjust ") + name + QStringLiteral(" volume"),
        QStringLiteral("Control the player’s own volume."),
        Feature::Kind::choice({QStringLiteral("Default"), QStringLiteral("Music"), QStringLiteral("Spotify")}),
        QString(),
        false,
        QString()};
    // The callback holds a guarded pointer and a copy of the id, so it does nothing if the mixer
    // is destroyed before it runs.
    QPointer<MixerKit> self = this;
    const QString id = client.id;
    gate.gate(entry, QVariant(name), [self, id, value](bool) {
        if (self)
            self->runPlayerScript(id, value);
    });
}

void MixerKit::runPlayerScript(const QString& bundleId, std::optional<int> value)
{
    // Telling an application that isn't running would launch it.
    if (!plat::Workspace::shared().running(bundleId))
        return;
    const auto source = playerScript(bundleId, value);
    if (!source)
        return;
    const plat::AppleScript::Result result = plat::AppleScript::run(*source);
    bool number = false;
    // The 0 used for a missing value is not taken as a reading, because number stays false.
    const int level = result.value ? result.value->trimmed().toInt(&number) : 0;
    if (result.ok() && number) {
        // The player's answer is stored, not the request: if 50 was asked for and 49 comes back,
        // 49 is shown.
        setPlayerLevel(bundleId, level);
        setIssue({});
        return;
    }
    // A failure forgets the level, so setAppLevel refuses changes until a read succeeds.
    setPlayerLevel(bundleId, std::nullopt);
    setIssue(QStringLiteral("Couldn’t read the volume from ") + playerName(bundleId) +
             QStringLiteral(". Check Automation in Permissions."));
}
