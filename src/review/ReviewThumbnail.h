#pragma once

#include "review/ReviewClip.h"
#include "review/ReviewMark.h"
#include "review/ReviewMovie.h"

#include <QString>

#include <optional>

// What one gallery tile shows besides its poster: the movie, whether it is on the stage or the
// compare reference, its rating and its In/Out range, and the texts drawn from them.
struct ReviewThumbnail {
    ReviewMovie movie;
    bool selected = false;
    bool reference = false;
    std::optional<ReviewMark> mark; // pick or reject; none while unrated
    std::optional<ReviewClip::Range> range;

    // The file name.
    QString name() const;
    // Whether the corner badge shows: for the reference, or a rated movie.
    bool hasBadge() const { return reference || mark.has_value(); }
    // The badge's symbol after "A": a star for a pick, a cross for any other mark, none unrated.
    QString badgeSymbol() const;
    // The badge is red for a rejected movie, ember otherwise.
    bool badgeIsRed() const { return mark == ReviewMark::reject; }
    // "00:12.500 – 00:40.000" while a range is set.
    std::optional<QString> rangeText() const;
    // The time badge: the duration, or the time of the strip being skimmed.
    static QString timeText(double duration, int slot);

    bool operator==(const ReviewThumbnail&) const = default;
};
