#pragma once

#include <QString>

#include <optional>

// The application lists of the window settings: names or bundle identifiers separated by commas,
// matched whole and without regard to letter case.
namespace WindowPolicy {

// What a list without entries says.
enum class EmptyList { matchesNone, matchesAll };

// Whether the list names the application by its name or its identifier (either may be absent).
bool matches(const QString& list, const std::optional<QString>& name, const std::optional<QString>& id,
             EmptyList ifEmpty);

} // namespace WindowPolicy
