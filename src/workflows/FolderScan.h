#pragma once

#include "utilities/Organizer.h"
#include "workflows/Recipe.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <optional>

// What one look at a watched folder finds: which files have settled since the look before, which
// of them are new, and which files count as handled from now on. Pure; any thread may call it.
namespace FolderScan {

// Which file a handled entry is. Linux hands a freed inode to the next new file at once, so the
// birth time goes with it (0 where the file system keeps none: the inode alone then).
struct Key {
    quint64 inode = 0;
    qint64 born = 0;
    bool operator==(const Key&) const = default;
};
size_t qHash(const Key& key, size_t seed = 0);
inline Key key(const Organizer::Item& item)
{
    return {item.inode, item.born};
}

struct Result {
    QSet<Organizer::Item> last; // the listing, for the next look
    QSet<Key> done;             // the files handled from now on
    // Files seen unchanged by this look and the one before, neither handled nor too young for
    // the workflow's age filter, in the listing's order.
    QList<Organizer::Item> candidates;
};

// Compares `listing` with the previous look's snapshots (none: this is the first look) and the
// handled files (none: every file listed now counts as handled, as after a start). A handled file
// stays handled while it is there (edited or renamed in place), and so does a file that took the
// path of a handled one; a file that is gone leaves the handled set.
Result compare(const QList<Organizer::Item>& listing, const std::optional<QSet<Organizer::Item>>& previous,
               const std::optional<QSet<Key>>& done, const Recipe& recipe, const QDateTime& now);

} // namespace FolderScan
