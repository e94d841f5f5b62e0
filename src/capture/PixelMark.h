#pragma once

#include <QPointF>
#include <QRectF>

// One annotation of a screenshot in the studio. Its geometry is normalised to the screenshot: 0 to 1
// across its width and height, origin at its top-left corner, y growing downward. In a list, step
// badges are numbered by their order among the list's steps.
struct PixelMark {
    enum class Kind {
        redact,  // `rect` is hidden under an opaque fill
        step,    // a numbered badge centred on `point`
        outline, // a box drawn around `rect`
    };

    Kind kind = Kind::redact;
    QRectF rect;   // of a redaction or an outline
    QPointF point; // of a step

    static PixelMark redact(const QRectF& rect) { return {Kind::redact, rect, {}}; }
    static PixelMark step(const QPointF& point) { return {Kind::step, {}, point}; }
    static PixelMark outline(const QRectF& rect) { return {Kind::outline, rect, {}}; }

    // The same kind with the same payload, compared exactly; the other kind's field is not looked at.
    bool operator==(const PixelMark& other) const;
};
