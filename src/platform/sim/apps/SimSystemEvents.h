#pragma once

#include "platform/AppleScript.h"

#include <QString>

#include <optional>

namespace plat {

// System Events on the simulated Mac ("com.apple.systemevents"), launched by the scripts sent to
// it. It answers `tell application "System Events" to tell appearance preferences to set dark
// mode to not dark mode` by switching the system appearance, once Automation of it is allowed.
class SimSystemEvents {
public:
    static inline const QString bundleId = QStringLiteral("com.apple.systemevents");
    static inline const QString name = QStringLiteral("System Events");

    // Used by the simulated AppleScript: the answer to a script told to it, none for any other.
    std::optional<AppleScript::Result> answer(const QString& source);
};

} // namespace plat
