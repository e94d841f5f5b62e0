/*
 * Answers what a row shows by asking the mixer and Center on each call, and passes the row's
 * controls on to the mixer. The mixer pointer must be valid for nearly all of it, while a null
 * Center only means that automation is not granted.
 */
#include "audio/AppLevelRow.h"

#include "app/Center.h"
#include "audio/MixerKit.h"

#include <cmath>

std::optional<int> AppLevelRow::level() const
{
    return mixer->appLevel(client);
}

bool AppLevelRow::isPlayer() const
{
    return MixerKit::isPlayer(client.id);
}

bool AppLevelRow::isSilenced() const
{
    return mixer->silenced().contains(client.id);
}

// A player at 0 counts as muted, but another application at 0 does not unless it is silenced. An
// unknown level does not equal 0, so it is not muted either.
bool AppLevelRow::isMuted() const
{
    return isSilenced() || (isPlayer() && level() == 0);
}

bool AppLevelRow::automationGranted() const
{
    return center && center->state(PermissionKey::automation(client.id)) == PermissionState::granted;
}

AppLevelRow::Trailing AppLevelRow::trailing() const
{
    if (isPlayer())
        return level() ? Trailing::mute : Trailing::read;
    // A silenced application without targets keeps its button, so that it can still be unmuted.
    if (!client.targets.empty() || isMuted())
        return Trailing::mute;
    return Trailing::none;
}

QString AppLevelRow::icon() const
{
    return isPlayer() ? QStringLiteral("music.note") : QStringLiteral("waveform");
}

QString AppLevelRow::accessibleValue() const
{
    // An unknown level is spoken as 0%.
    const QString percent = QString::number(level().value_or(0)) + QLatin1Char('%');
    return isMuted() ? QStringLiteral("Muted, ") + percent : percent;
}

QString AppLevelRow::readTitle() const
{
    return automationGranted() ? QStringLiteral("Read volume") : QStringLiteral("Set up volume");
}

QString AppLevelRow::readHelp() const
{
    return (automationGranted() ? QStringLiteral("Read volume from ")
                                : QStringLiteral("Review Automation access for ")) +
           client.name;
}

QString AppLevelRow::readAccessibleName() const
{
    return (automationGranted() ? QStringLiteral("Read volume for ") : QStringLiteral("Set up volume for ")) +
           client.name;
}

QString AppLevelRow::muteTitle() const
{
    return (isMuted() ? QStringLiteral("Unmute ") : QStringLiteral("Mute ")) + client.name;
}

void AppLevelRow::slide(double value) const
{
    mixer->setAppLevel(client, rounded(value));
}

void AppLevelRow::toggleMute() const
{
    mixer->toggleAppMute(client);
}

void AppLevelRow::read() const
{
    if (!mixer->running() || !isPlayer())
        return;
    // The waiting write is dropped first, or it could still change the volume after the reading
    // was asked for.
    mixer->cancelPlayerWrite(client.id);
    mixer->playerVolume(client, std::nullopt);
}

int AppLevelRow::rounded(double value)
{
    // 44.5 becomes 45 and 44.4 becomes 44.
    return int(std::lround(value));
}
