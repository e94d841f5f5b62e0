#pragma once

#include <QString>

#include <optional>

// AppleScript sent to other applications. Only the scripts the program sends exist: the
// simulated Mac answers each by its exact text.
namespace plat::AppleScript {

struct Result {
    std::optional<QString> value;   // the script's result as text
    std::optional<int> errorNumber; // set when the script failed
    QString errorMessage;

    bool ok() const { return !errorNumber.has_value(); }
};

inline constexpr int errAEEventNotHandled = -1708;

Result run(const QString& source);

// Quotes text for a string literal inside a script ("…" with \ and " escaped).
QString quoted(const QString& text);

} // namespace plat::AppleScript
