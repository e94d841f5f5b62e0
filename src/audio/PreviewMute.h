#pragma once

#include "platform/AudioSystem.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>

// The Quick Look mute: a private process tap in muting mode on the Quick Look UI service, held
// alive by a private aggregate device that nothing reads, so previews play silently while every
// other application keeps its sound. It follows the service's processes as they come and go,
// rebuilds itself after the audio server restarts, checks each new tap a moment after building
// it, and hands every failure to `failure`, having stopped itself first. Main thread only;
// destroying it releases nothing (its owner stops it).
class PreviewMute : public QObject {
    Q_OBJECT

public:
    using ObjectID = plat::AudioSystem::ObjectID;

    // Names the tap and the aggregate device.
    static inline const QString label = QStringLiteral("Quorvantelis • Silent Quick Look");
    static inline const QString serviceBundleId = QStringLiteral("com.apple.quicklook.QuickLookUIService");
    // A new route must be in place this long after it was built.
    static constexpr double verifyDelay = 0.35;

    // The tap and aggregate device in place, and the service processes the tap was built for.
    struct Route {
        ObjectID tap = plat::AudioSystem::unknownObject;
        ObjectID device = plat::AudioSystem::unknownObject;
        std::set<ObjectID> targets;
        QString uid; // the tap's UUID
    };

    // Registers the listeners and builds the tap; does nothing when already started.
    void start();
    // Rebuilds the tap when the service's processes changed or the tap is gone; only while started.
    void refresh();
    // Unregisters the listeners and destroys what is still its own of the route.
    void stop();

    bool isStarted() const { return m_listener.isActive(); }
    const std::optional<Route>& route() const { return m_route; }
    // A route exists and its tap and aggregate device are still the ones built.
    bool attached() const;

    // The process objects of the Quick Look UI service.
    static std::set<ObjectID> targets();
    // The tap UUIDs that an aggregate device holds, in order; [] when the read fails or the value
    // is not a list of strings.
    static QStringList tapUIDs(ObjectID device);

    // Called with a status code on every failure; set by the owner.
    std::function<void(int status)> failure;

private:
    void fail(int status);
    // Destroys the route's aggregate device, then its tap, each only while its UID is still the
    // route's own: after an audio server restart the old ids may name someone else's objects.
    static void destroy(const Route& route);

    plat::AudioSystem::Listener m_listener;
    plat::AudioSystem::Listener m_restart;
    std::optional<Route> m_route;
};
