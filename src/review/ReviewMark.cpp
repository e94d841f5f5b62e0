/*
 * Converts ratings to their texts and back; the way back compares against rawValue() itself, so a
 * changed text stays consistent in both directions.
 */
#include "review/ReviewMark.h"

namespace ReviewMarks {

QString rawValue(ReviewMark mark)
{
    switch (mark) {
    case ReviewMark::all:
        return QStringLiteral("All");
    case ReviewMark::pick:
        return QStringLiteral("Picks");
    case ReviewMark::reject:
        return QStringLiteral("Rejected");
    case ReviewMark::unrated:
        return QStringLiteral("Unrated");
    }
    return {};
}

std::optional<ReviewMark> fromRawValue(const QString& text)
{
    for (const ReviewMark mark : allCases)
        if (rawValue(mark) == text)
            return mark;
    return std::nullopt;
}

} // namespace ReviewMarks
