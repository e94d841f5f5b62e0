#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// The state of a native move of files with ⌘X and ⌘V in a file manager: empty, pending (⌘X was
// handled and the copy it asked for is awaited) or ready (the copy was seen on the pasteboard).
struct FinderCut {
    // The file managers whose own move (⌥⌘V) the cut relies on.
    enum class Manager { finder, forkLift };
    // The manager of an application, from its bundle identifier (any letter case); none for others.
    static std::optional<Manager> manager(const std::optional<QString>& bundleIdentifier);

    std::optional<QUuid> ticket;  // the cut in progress
    std::optional<qint64> origin; // the pasteboard's change count when ⌘X was handled
    std::optional<qint64> ready;  // the change count at which the copy was confirmed

    bool active() const { return ticket.has_value() || ready.has_value(); }
    // Whether the pasteboard (at change count `count`, holding file URLs or not) still holds
    // exactly the copy made for this cut, so that a paste may become a move. Leaves the cut empty:
    // a cut is used once.
    bool consume(qint64 count, bool files);

    bool operator==(const FinderCut&) const = default;
};
