#include "finder/FinderCut.h"

std::optional<FinderCut::Manager> FinderCut::manager(const std::optional<QString>& bundleIdentifier)
{
    // Asked on every key press in any application: compared in place, never copied.
    const auto is = [&](QLatin1StringView id) { return bundleIdentifier->compare(id, Qt::CaseInsensitive) == 0; };
    if (!bundleIdentifier)
        return std::nullopt;
    if (is(QLatin1StringView("com.apple.finder")))
        return Manager::finder;
    if (is(QLatin1StringView("com.binarynights.forklift")) || is(QLatin1StringView("com.binarynights.forklift-setapp")))
        return Manager::forkLift;
    return std::nullopt;
}

bool FinderCut::consume(qint64 count, bool files)
{
    if (ticket && origin) {
        const qint64 from = *origin;
        *this = {};
        // A paste faster than the first check confirms the copy itself.
        if (count == from + 1 && files)
            ready = count;
    }
    const std::optional<qint64> confirmed = ready;
    *this = {};
    return confirmed && *confirmed == count && files;
}
