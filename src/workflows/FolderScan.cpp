#include "workflows/FolderScan.h"

#include <QHashFunctions>

namespace FolderScan {

size_t qHash(const Key& key, size_t seed)
{
    return qHashMulti(seed, key.inode, key.born);
}

namespace {

// The workflow's Filter step holds a file back until it is old enough; without the step, or with
// no age set, every file is old enough.
bool oldEnough(const Organizer::Item& item, const Recipe& recipe, const QDateTime& now)
{
    if (!recipe.steps.contains(Recipe::Operation::select) || recipe.olderDays <= 0)
        return true;
    return item.modified.secsTo(now) >= recipe.olderDays * 86'400;
}

} // namespace

Result compare(const QList<Organizer::Item>& listing, const std::optional<QSet<Organizer::Item>>& previous,
               const std::optional<QSet<Key>>& done, const Recipe& recipe, const QDateTime& now)
{
    Result result;
    result.last.reserve(listing.size());
    QSet<Key> present;
    present.reserve(listing.size());
    for (const Organizer::Item& item : listing) {
        result.last.insert(item);
        present.insert(key(item));
    }
    const QSet<Key>& handled = done ? *done : present;

    // A handled file replaced at its path by a newer copy stays handled.
    QSet<QUrl> handledPaths;
    if (previous)
        for (const Organizer::Item& item : *previous)
            if (handled.contains(key(item)))
                handledPaths.insert(item.url);

    result.done.reserve(present.size());
    for (const Key& k : handled)
        if (present.contains(k))
            result.done.insert(k);
    if (!handledPaths.isEmpty())
        for (const Organizer::Item& item : listing)
            if (handledPaths.contains(item.url))
                result.done.insert(key(item));

    if (previous)
        for (const Organizer::Item& item : listing)
            if (previous->contains(item) && !result.done.contains(key(item)) && oldEnough(item, recipe, now))
                result.candidates.append(item);
    return result;
}

} // namespace FolderScan
