#include "finder/FinderCut.h"

std::optional<FinderCut::Manager> FinderCut::manager(const std::optional<QString>& bundleIdentifier)
{
    if (!bundleIdentifier)
        return std::nullopt;
    const QString id = bundleIdentifier->toLower();
    if (id == QLatin1String("com.apple.finder"))
        return Manager::finder;
    if (id == QLatin1String("com.binarynights.forklift") || id == QLatin1String("com.binarynights.forklift-setapp"))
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
