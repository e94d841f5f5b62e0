/*
 * Works out the texts and the badge symbol of a gallery tile from the values it holds.
 */
#include "review/ReviewThumbnail.h"

#include "finder/QVFilesPath.h"
#include "review/ReviewEngine.h"
#include "review/ReviewPoster.h"

QString ReviewThumbnail::name() const
{
    return QVFiles::path::lastName(QVFiles::path::of(movie.url));
}

QString ReviewThumbnail::badgeSymbol() const
{
    if (!mark)
        return {};
    return *mark == ReviewMark::pick ? QStringLiteral("star.fill") : QStringLiteral("xmark");
}

std::optional<QString> ReviewThumbnail::rangeText() const
{
    if (!range)
        return std::nullopt;
    return ReviewEngine::clock(range->first, true) + QStringLiteral(" – ") + ReviewEngine::clock(range->second, true);
}

QString ReviewThumbnail::timeText(double duration, int slot)
{
    // A negative slot means none is skimmed and gives the full duration. Multiplying by the
    // duration first keeps the division from dropping its fraction.
    return ReviewEngine::clock(slot < 0 ? duration : duration * slot / ReviewPoster::slotCount, false);
}
