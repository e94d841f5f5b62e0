#pragma once

#include <QString>

#include <array>
#include <optional>

// A movie's rating, and the gallery's filter by rating.
enum class ReviewMark { all, pick, reject, unrated };

namespace ReviewMarks {

// In the order the gallery's filter lists them.
inline constexpr std::array<ReviewMark, 4> allCases = {ReviewMark::all, ReviewMark::pick, ReviewMark::reject,
                                                       ReviewMark::unrated};

// "All", "Picks", "Rejected", "Unrated".
QString rawValue(ReviewMark mark);
// Exactly one of those four texts (case counts); none for anything else.
std::optional<ReviewMark> fromRawValue(const QString& text);

} // namespace ReviewMarks
