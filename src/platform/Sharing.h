#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plat {

// A sharing service of the system (AirDrop, Mail, Messages, …) as the share menu lists it.
struct SharingService {
    QString name;  // the system's identifier of the service
    QString title; // what the menu shows
    bool operator==(const SharingService&) const = default;
};

// The system's sharing services for files: which ones can share a set of items, the well-known
// ones by name, and sharing through one of them.
namespace Sharing {

inline const QString airDrop = QStringLiteral("com.apple.share.AirDrop.send");
inline const QString mail = QStringLiteral("com.apple.share.Mail.compose");
inline const QString messages = QStringLiteral("com.apple.share.Messages.compose");

// The service of this name, when the system has it.
std::optional<SharingService> named(const QString& name);
// The services that can share these items, in the system's order.
std::vector<SharingService> services(const QStringList& paths);
// Whether the service can share these items now (Can I?), and sharing them (Do it).
bool canPerform(const SharingService& service, const QStringList& paths);
void perform(const SharingService& service, const QStringList& paths);

} // namespace Sharing

} // namespace plat
