#pragma once

#include "app/PermissionKey.h"

#include <functional>

// The four permission operations Center goes through; the record lets them be replaced as a whole.
// Every operation is called on the main thread, and completions come back on it, once.
struct PermissionClient {
    std::function<PermissionState(const PermissionKey&)> status;
    std::function<void(const PermissionKey&, std::function<void(PermissionState)>)> automation;
    std::function<void(const PermissionKey&, std::function<void()>)> request;
    std::function<void(const PermissionKey&)> settings;
    // Granted, but only for the application's next start (none: never so).
    std::function<bool(const PermissionKey&)> afterRelaunch;

    // The probes below.
    static PermissionClient live();
};

// Measures permissions, asks the system for them and opens their System Settings panes.
namespace PermissionProbe {

// Synchronous and never prompting; a running automation target reads `unknown`.
PermissionState status(const PermissionKey& key);
// Like `status`, but asks a running automation target's permission (without a prompt).
void refreshAutomation(const PermissionKey& key, std::function<void(PermissionState)> completion);
// Asks for the permission, or opens System Settings when asking cannot help.
void request(const PermissionKey& key, std::function<void()> completion);
void openSettings(const PermissionKey& key);
// Screen Recording or Input Monitoring switched on, waiting for the application to start again.
bool afterRelaunch(const PermissionKey& key);

// The state an Apple Event permission status code stands for.
PermissionState stateForStatus(int status);

} // namespace PermissionProbe
