/*
 * Silences one service by tapping its processes with a muting tap and listing that tap in a
 * private aggregate device. Starting registers a listener on the process list and one on server
 * restarts, and both lead to the same refresh, which compares the route in place with the
 * processes running now and rebuilds it when they differ. The active process listener doubles as
 * the started flag. The tap's UID ties everything together: it decides whether a route is still
 * attached, whether a delayed check still applies and what may be destroyed.
 */
#include "audio/PreviewMute.h"

#include "audio/AudioKeys.h"
#include "audio/HAL.h"
#include "platform/Timer.h"
#include "platform/Uuid.h"

using namespace plat::AudioSystem;

void PreviewMute::start()
{
    if (m_listener.isActive())
        return;
    // The notification only posts a refresh, so taps are never built or destroyed inside the audio
    // system's callback.
    Listener processes = addListener(systemObject, {Selector::processObjectList}, this,
                                     [this](ObjectID, const Address&) { plat::post(this, [this] { refresh(); }); });
    if (processes.status() != noErr) {
        // The listener is not stored yet, so a failure here leaves the object not started.
        fail(processes.status());
        return;
    }
    m_listener = std::move(processes);
    // A failed registration here only means restarts are not followed.
    Listener restart = addListener(systemObject, {Selector::serviceRestarted}, this, [this](ObjectID, const Address&) {
        plat::post(this, [this] {
            // A call posted before stop() can still arrive after it; without this check it would
            // touch a route that is no longer followed.
            if (!m_listener.isActive())
                return;
            if (!attached())
                m_route.reset(); // the server already discarded the objects
            refresh();
        });
    });
    if (restart.status() == noErr)
        m_restart = std::move(restart);
    refresh();
}

void PreviewMute::refresh()
{
    if (!m_listener.isActive())
        return;
    const std::set<ObjectID> now = targets();
    // Process lists change for every application, so most notifications end here unless the
    // service's own set differs or the route is gone.
    if (m_route && m_route->targets == now && attached())
        return;

    // Built over the processes running now (possibly none) and kept on the service by its bundle
    // identifier, so its processes are taken back as they start again.
    TapDescription description = TapDescription::stereoMixdown(std::vector<ObjectID>(now.begin(), now.end()));
    description.name = label;
    // Not exclusive: the listed processes are the ones tapped, rather than the ones spared.
    description.exclusive = false;
    description.isPrivate = true;
    description.bundleIDs = {serviceBundleId};
    description.processRestore = true;
    description.muteBehavior = MuteBehavior::muted;
    ObjectID tap = unknownObject;
    if (const int status = createProcessTap(description, tap); status != noErr || tap == unknownObject) {
        // The listeners stay registered, so the next change of the process list tries again.
        if (now.empty())
            return; // nothing plays a preview now; what is in place stays
        stop();
        fail(status != noErr ? status : unspecifiedError);
        return;
    }
    // The same UID names the tap in the device's tap list, forms the device's own UID after the
    // prefix, and is kept in the route for later checks.
    const QString uid = plat::uuidString(description.uuid);

    const QVariantMap dictionary{
        {QStringLiteral("name"), label},
        {QStringLiteral("uid"), AudioKeys::privateDevicePrefix + uid},
        {QStringLiteral("private"), true},
        {QStringLiteral("stacked"), false},
        {QStringLiteral("tapautostart"), true},
        {QStringLiteral("taps"), QVariantList{QVariantMap{{QStringLiteral("uid"), uid}}}},
    };
    ObjectID device = unknownObject;
    if (const int status = createAggregateDevice(dictionary, device); status != noErr || device == unknownObject) {
        // This tap is not in m_route yet, so stop() would not destroy it.
        destroyProcessTap(tap);
        stop();
        fail(status != noErr ? status : unspecifiedError);
        return;
    }

    // The new route is in place before the old one goes.
    const std::optional<Route> old = std::move(m_route);
    m_route = Route{tap, device, now, uid};
    if (old)
        destroy(*old);

    // The UID is captured because the route may be rebuilt within the delay: if B replaces A, A's
    // check finds B's UID and does nothing, and B has its own check.
    plat::after(verifyDelay, this, [this, uid] {
        if (m_route && m_route->uid == uid && !attached()) {
            stop();
            fail(badDeviceError);
        }
    });
}

void PreviewMute::stop()
{
    m_listener.remove();
    m_restart.remove();
    if (m_route) {
        destroy(*m_route);
        m_route.reset();
    }
}

bool PreviewMute::attached() const
{
    // A failed read gives no name and so counts as detached, as does a device whose tap list holds
    // anything besides this one tap.
    return m_route && HAL::name(m_route->tap, Selector::tapUID) == m_route->uid &&
           tapUIDs(m_route->device) == QStringList{m_route->uid};
}

void PreviewMute::destroy(const Route& route)
{
    if (HAL::name(route.device, Selector::deviceUID) == AudioKeys::privateDevicePrefix + route.uid)
        destroyAggregateDevice(route.device);
    if (HAL::name(route.tap, Selector::tapUID) == route.uid)
        destroyProcessTap(route.tap);
}

void PreviewMute::fail(int status)
{
    if (failure)
        failure(status);
}

std::set<PreviewMute::ObjectID> PreviewMute::targets()
{
    // A set, so the order in which the system lists the processes cannot cause a rebuild.
    std::set<ObjectID> found;
    for (ObjectID process : HAL::ids(Selector::processObjectList))
        if (HAL::name(process, Selector::processBundleID) == serviceBundleId)
            found.insert(process);
    return found;
}

QStringList PreviewMute::tapUIDs(ObjectID device)
{
    QVariant value;
    if (getPropertyValue(device, {Selector::tapList, Scope::global, mainElement}, value) != noErr)
        return {};
    // The list can arrive as a string list or as a list of variants; both are accepted.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList uids;
    for (const QVariant& entry : value.toList()) {
        // One entry of another type voids the whole result: "a" followed by a number gives [], not
        // a list with "a".
        if (entry.typeId() != QMetaType::QString)
            return {};
        uids.append(entry.toString());
    }
    return uids;
}
