/*
 * Turns a clip's times into positions along the strip and a position back into a time, both by
 * proportion of the duration.
 */
#include "review/ReviewStrip.h"

#include "review/ReviewClip.h"

#include <algorithm>

namespace ReviewStrip {

Values of(const ReviewClip& clip)
{
    return {clip.info() ? clip.info()->duration : 0, clip.position(), clip.start(), clip.end(), clip.trimActive()};
}

// At width 600 and duration 60, In 15 and Out 45 shade 0 to 150 and 450 to 600 and outline 150 to
// 450; a playhead at 60 stops at 597, where its 3 points still fit.
Geometry geometry(double width, const Values& values)
{
    Geometry geometry;
    const double duration = std::max(values.duration, smallestDuration);
    geometry.duration = duration;
    geometry.tileWidth = std::max((width - (frameCount - 1) * tileGap) / frameCount, 1.0);
    geometry.before = QRectF(0, 0, width * values.start / duration, height);
    const double out = width * values.end / duration;
    geometry.after = QRectF(out, 0, width * std::max(1 - values.end / duration, 0.0), height);
    if (values.trimActive)
        geometry.outline =
            QRectF(width * values.start / duration, 0, width * (values.end - values.start) / duration, height);
    const double x = std::max(std::min(width * values.position / duration, width - playheadWidth), 0.0);
    geometry.playhead = QRectF(x, 0, playheadWidth, height);
    return geometry;
}

double timeAt(double x, double width, double duration)
{
    // A point left of the strip gives 0 and one past its right end the whole duration.
    const double fraction = std::clamp(x / std::max(width, 1.0), 0.0, 1.0);
    return std::max(duration, smallestDuration) * fraction;
}

} // namespace ReviewStrip
