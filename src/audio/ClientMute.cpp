/*
 * Builds a mute from two linked system objects and later recognises them by UID. The tap comes
 * first, because the aggregate device names it in its dictionary and derives its own UID from it.
 * If the device fails, the tap is destroyed again, so a caller gets both or nothing. The result is
 * a plain value with no destructor: whoever holds it must call release().
 */
#include "audio/ClientMute.h"

#include "audio/AudioKeys.h"
#include "audio/HAL.h"
#include "audio/PreviewMute.h"
#include "platform/Uuid.h"

#include <QVariantList>
#include <QVariantMap>

using namespace plat::AudioSystem;

std::optional<ClientMute> ClientMute::make(const MixerClient& client)
{
    if (client.targets.empty())
        return std::nullopt;
    TapDescription description =
        TapDescription::stereoMixdown(std::vector<ObjectID>(client.targets.begin(), client.targets.end()));
    description.isPrivate = true;
    description.exclusive = false;
    description.muteBehavior = MuteBehavior::muted;
    description.name = QStringLiteral("Quorvantelis • ") + client.name;
    description.bundleIDs = {client.id};
    description.processRestore = true;
    ObjectID tap = unknownObject;
    // A success status with no object counts as a failure too.
    if (createProcessTap(description, tap) != noErr || tap == unknownObject)
        return std::nullopt;

    // The mute is assembled before the device exists, since deviceUID() needs the tap's UID; the
    // device's id is filled in by the creation below.
    ClientMute mute{client, tap, unknownObject, plat::uuidString(description.uuid)};
    const QVariantMap dictionary{
        {QStringLiteral("name"), description.name},
        {QStringLiteral("uid"), mute.deviceUID()},
        {QStringLiteral("private"), true},
        {QStringLiteral("stacked"), false},
        {QStringLiteral("tapautostart"), true},
        {QStringLiteral("taps"), QVariantList{QVariantMap{{QStringLiteral("uid"), mute.uid}}}},
    };
    if (createAggregateDevice(dictionary, mute.device) != noErr || mute.device == unknownObject) {
        destroyProcessTap(tap);
        return std::nullopt;
    }
    return mute;
}

QString ClientMute::deviceUID() const
{
    return AudioKeys::mixerDevicePrefix + uid;
}

bool ClientMute::intact() const
{
    // The list must equal this one UID, so a device with no tap or with an extra one isn't intact.
    return HAL::name(tap, Selector::tapUID) == uid && PreviewMute::tapUIDs(device) == QStringList{uid};
}

void ClientMute::release() const
{
    // The identifiers may have been reused by the system since: only what is still ours goes.
    if (HAL::name(device, Selector::deviceUID) == deviceUID())
        destroyAggregateDevice(device);
    if (HAL::name(tap, Selector::tapUID) == uid)
        destroyProcessTap(tap);
}
