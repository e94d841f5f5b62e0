/*
 * Recognises taps and slides from a stream of contact frames, keeping all its state between calls
 * to sample(). Each change in finger count sets a new anchor, and later frames are measured
 * against it. A gesture ends when all fingers lift or the frames pause too long, and only the lift
 * can yield a click.
 */
#include "input/PointerGesture.h"

#include <algorithm>
#include <cmath>

PointerGesture::Assignment PointerGesture::assignment(const QString& value)
{
    if (value == QLatin1String("Left edge"))
        return Assignment::leftEdge;
    if (value == QLatin1String("Right edge"))
        return Assignment::rightEdge;
    if (value == QLatin1String("3 fingers"))
        return Assignment::threeFingers;
    if (value == QLatin1String("4 fingers"))
        return Assignment::fourFingers;
    if (value == QLatin1String("5 fingers"))
        return Assignment::fiveFingers;
    return Assignment::off;
}

bool PointerGesture::matches(Assignment assignment, const PointerFrame& frame) const
{
    switch (assignment) {
    case Assignment::off:
        return false;
    case Assignment::leftEdge:
        return first.count == 1 && first.x < leftEdgeStart && frame.x < leftEdgeKeep;
    case Assignment::rightEdge:
        return first.count == 1 && first.x > rightEdgeStart && frame.x > rightEdgeKeep;
    case Assignment::threeFingers:
        return first.count == 3;
    case Assignment::fourFingers:
        return first.count == 4;
    case Assignment::fiveFingers:
        return first.count == 5;
    }
    return false;
}

PointerGesture::Outcome PointerGesture::sample(const PointerFrame& frame, double now, int tap, bool shiftOK,
                                               Assignment volume, Assignment brightness)
{
    if (now - sampleTime > gapLimit)
        reset();
    sampleTime = now;

    if (frame.count == 0) {
        // `highest` lets fingers lift one by one: counts 3, 2, 0 still make a three-finger tap.
        const bool tapped = tap > 0 && tap == highest && !clicked && !invalidTap && now - start < tapLimit;
        reset();
        return tapped ? Outcome{Outcome::Kind::middleClick} : Outcome{};
    }
    if (clicked)
        return {};

    if (frame.count != count) {
        if (count == 0)
            start = now;
        count = frame.count;
        highest = std::max(highest, count);
        stable = now;
        first = frame;
        previous = frame.y;
        sliding = false;
        return {};
    }

    if (std::abs(frame.y - first.y) > tapDriftY || std::abs(frame.x - first.x) > tapDriftX)
        invalidTap = true;

    // Moves the anchor along while levels are barred, so the movement made meanwhile causes no
    // jump afterwards.
    if (!shiftOK) {
        first = frame;
        previous = frame.y;
        sliding = false;
        return {};
    }
    // Fingers left over after a partial lift cannot slide.
    if (count < highest || now - stable <= settleTime)
        return {};

    Target target;
    // Volume wins when both settings name the same gesture.
    if (matches(volume, frame)) {
        target = Target::volume;
    } else if (matches(brightness, frame)) {
        target = Target::brightness;
    } else {
        sliding = false;
        return {};
    }

    if (!sliding) {
        const float dy = std::abs(frame.y - first.y);
        const float dx = std::abs(frame.x - first.x);
        if (!(dy > slideStart && dy > slideSteepness * dx))
            return {};
        sliding = true;
        invalidTap = true;
    }

    // `previous` stays put on small moves, so slow ones add up: two of 0.003 pass the 0.005 limit
    // together.
    if (std::abs(frame.y - previous) <= minStep)
        return {};
    // A move of 0.12 gives 0.08; the rest is dropped, as `previous` still takes the full position.
    const float step = std::clamp(frame.y - previous, -maxStep, maxStep);
    previous = frame.y;
    return Outcome{Outcome::Kind::level, target, step};
}
