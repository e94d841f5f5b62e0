#pragma once

#include <QRectF>

#include <optional>

class ReviewClip;

// The filmstrip under the stage's screens, as geometry: its frame tiles, the shading outside In and
// Out, the ember outline of an active trim and the playhead, for a strip `width` points wide, and
// the time under a point of it. Drawn from what the clip has already sampled; the movie is never read.
namespace ReviewStrip {

inline constexpr double height = 38;
inline constexpr int frameCount = 12;
inline constexpr double tileGap = 1;
inline constexpr double cornerRadius = 6;
inline constexpr double backgroundOpacity = 0.12;
inline constexpr double shadeOpacity = 0.65;
inline constexpr double outlineWidth = 2;
inline constexpr double playheadWidth = 3;
inline constexpr double playheadShadowOpacity = 0.33;
inline constexpr double playheadShadowRadius = 2;
// The duration divided by while the facts are missing, so nothing is divided by zero.
inline constexpr double smallestDuration = 0.001;
// How far an accessibility step moves the playhead, in seconds.
inline constexpr double accessibilityStep = 1;

struct Geometry {
    double duration = smallestDuration;
    double tileWidth = 1;
    QRectF before;                 // the shading before In
    QRectF after;                  // the shading after Out
    std::optional<QRectF> outline; // while the trim is active
    QRectF playhead;

    // The frame tile of this index, left to right.
    QRectF tile(int index) const { return {index * (tileWidth + tileGap), 0, tileWidth, height}; }
};

struct Values {
    double duration = 0; // the clip's facts; 0 while they are missing
    double position = 0;
    double start = 0;
    double end = 0;
    bool trimActive = false;
};
Values of(const ReviewClip& clip);

Geometry geometry(double width, const Values& values);
// The time a point `x` across the strip stands for, pinned to the movie's ends.
double timeAt(double x, double width, double duration);

} // namespace ReviewStrip
