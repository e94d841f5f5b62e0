#pragma once

#include "platform/Sharing.h"

#include <QSet>

#include <vector>

namespace plat {

// The simulated share menu: the services the system offers for files (AirDrop, Mail and Messages
// after a reset), which of them refuse to share now, and a journal of what was shared.
class SimSharing {
public:
    struct Shared {
        QString service;
        QStringList paths;
        bool operator==(const Shared&) const = default;
    };

    SimSharing();

    // Arranging: the services offered, in order; a service that cannot share now.
    void setServices(std::vector<SharingService> services) { m_services = std::move(services); }
    void setRefuses(const QString& name, bool refuses);

    // Read: what was shared, in order.
    const std::vector<Shared>& journal() const { return m_journal; }

    void reset() { *this = SimSharing(); }

    // Used by the platform layer.
    const std::vector<SharingService>& services() const { return m_services; }
    bool refuses(const QString& name) const { return m_refused.contains(name); }
    void record(const QString& name, const QStringList& paths) { m_journal.push_back({name, paths}); }

private:
    std::vector<SharingService> m_services;
    QSet<QString> m_refused;
    std::vector<Shared> m_journal;
};

} // namespace plat
