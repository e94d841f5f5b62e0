#pragma once

#include <QUuid>

#include <optional>

// The state of a native move of files with ⌘X and ⌘V in a file manager: empty while no cut is
// pending.
struct FinderCut {
    std::optional<QUuid> ticket;  // the cut in progress
    std::optional<qint64> origin; // the pasteboard's change count when ⌘X was handled
    std::optional<qint64> ready;  // the change count at which the copy was confirmed

    bool operator==(const FinderCut&) const = default;
};
