#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// AppleScript sent to other applications. Only the scripts the program sends exist: the
// simulated Mac answers each by its exact text, or through the simulated application the script
// is told to, which knows the statements the program sends it.
namespace plat::AppleScript {

struct Result {
    std::optional<QString> value; // the script's result as text
    // The script's result when it is a list: each entry a QString, or null for an item that has
    // no text value (a missing value, a number, a record).
    std::optional<QVariantList> list;
    std::optional<int> errorNumber; // set when the script failed
    QString errorMessage;

    bool ok() const { return !errorNumber.has_value(); }
};

// Apple Event errors, with the Mac's values.
inline constexpr int errAEEventNotHandled = -1708;
inline constexpr int errAEEventNotPermitted = -1743; // the user did not allow automation of the target
inline constexpr int procNotFound = -600;            // the target is not running
inline constexpr int errAENoSuchObject = -1728;
inline constexpr int errAECoercionFail = -1700;
inline constexpr int fnfErr = -43;

// The source of a script sent to the application with this bundle id: a "tell" block around the
// statements.
QString tell(const QString& bundleId, const QString& statements);

Result run(const QString& source);

// Quotes text for a string literal inside a script ("…" with \ and " escaped).
QString quoted(const QString& text);

} // namespace plat::AppleScript
