/*
 * Splits a comma-separated list into trimmed, lower-case entries and compares each whole entry
 * with the lower-cased name and identifier.
 */
#include "windows/WindowPolicy.h"

#include <QStringList>

namespace WindowPolicy {

bool matches(const QString& list, const std::optional<QString>& name, const std::optional<QString>& id,
             EmptyList ifEmpty)
{
    QStringList entries;
    for (const QString& piece : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = piece.trimmed().toLower();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    // Decided after trimming, so a list of only commas and blanks, such as " , ", counts as empty
    // too.
    if (entries.isEmpty())
        return ifEmpty == EmptyList::matchesAll;
    const std::optional<QString> lowerName = name ? std::optional(name->toLower()) : std::nullopt;
    const std::optional<QString> lowerId = id ? std::optional(id->toLower()) : std::nullopt;
    for (const QString& entry : entries) {
        if (lowerName && entry == *lowerName)
            return true;
        if (lowerId && entry == *lowerId)
            return true;
    }
    return false;
}

} // namespace WindowPolicy
