#pragma once

#include "platform/Sharing.h"

#include <QSet>

#include <vector>

namespace plat {

// The simulated share menu: the services the system offers for files (AirDrop, Mail and Messages
// after a reset), which of them refuse to share now, and a journal of what was shared. Sharing
// through AirDrop opens its sheet: a window of the AirDrop sharing extension
// ("com.apple.share.AirDrop.send", started when it does not run) with one "AXRow" per nearby
// device, titled with the device's name, whose "AXFocused" can be set. There is one sheet at a
// time: a new AirDrop share takes the place of an open one, and a send or cancel closes it.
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
    // The devices the AirDrop sheet lists, in order (none after a reset).
    void setRecipients(QStringList names) { m_recipients = std::move(names); }
    // The application that shows the next sheets: the AirDrop extension (after a reset) or
    // `sharingViewService`; started as an accessory when it does not run. Its other windows stay.
    static inline const QString sharingViewService = QStringLiteral("com.apple.SharingViewService");
    void setSheetHost(const QString& bundleId) { m_host = bundleId; }

    // Read: what was shared, in order.
    const std::vector<Shared>& journal() const { return m_journal; }
    // The device whose row in the open AirDrop sheet has the focus; empty when none (or no sheet).
    QString focusedRecipient() const;
    bool isSheetOpen() const;
    // The open sheet's window and the row of a device in it; 0 when there is none.
    quint64 sheet() const { return isSheetOpen() ? m_sheet : 0; }
    quint64 row(const QString& device) const;
    // The person sends to a device or cancels: the sheet closes either way.
    void closeSheet();

    void reset() { *this = SimSharing(); }

    // Used by the platform layer.
    const std::vector<SharingService>& services() const { return m_services; }
    bool refuses(const QString& name) const { return m_refused.contains(name); }
    void record(const QString& name, const QStringList& paths);

private:
    std::vector<SharingService> m_services;
    QSet<QString> m_refused;
    std::vector<Shared> m_journal;
    QStringList m_recipients;
    std::vector<quint64> m_sheetRows;
    quint64 m_sheet = 0;
    QString m_host = Sharing::airDrop;
    qint64 m_sheetPid = 0;
};

} // namespace plat
