#pragma once

#include <QString>

#include <optional>

namespace plat {

// This application as a login item (the main app service): its status, registering and
// unregistering it, and the Login Items settings where the user approves it.
// Simulated: `Sim::instance().loginItem()`.
namespace LoginItem {

enum class Status { notRegistered, enabled, requiresApproval, notFound };

Status status();
// None on success, else the failure's description.
std::optional<QString> registerMainApp();
std::optional<QString> unregisterMainApp();
// Opens the Login Items pane of System Settings.
void openSettings();

// The System Settings address of the Login Items pane.
inline const QString settingsAddress =
    QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension");

} // namespace LoginItem

} // namespace plat
