#pragma once

#include "input/PointerFrame.h"

#include <QString>

// The gesture recogniser of one trackpad: turns a short multi-finger tap into a middle click and a
// vertical slide (along one edge or with several fingers) into a level change.
struct PointerGesture {
    // What a PointerKeys::volume or PointerKeys::brightness value asks of a slide.
    enum class Assignment { off, leftEdge, rightEdge, threeFingers, fourFingers, fiveFingers };
    // Reads a setting's value; an absent, empty or unknown value is `off`.
    static Assignment assignment(const QString& value);

    enum class Target { volume, brightness };
    struct Outcome {
        enum class Kind { nothing, middleClick, level };
        Kind kind = Kind::nothing;
        Target target = Target::volume;
        float step = 0; // signed, for a level change

        bool operator==(const Outcome&) const = default;
    };

    // A frame after this long without frames starts a new gesture.
    static constexpr double gapLimit = 0.45;
    // A tap lifts all fingers within this time of the first touch.
    static constexpr double tapLimit = 0.28;
    // A finger count must hold longer than this before it can slide.
    static constexpr double settleTime = 0.04;
    // How far fingers may drift and still tap.
    static constexpr float tapDriftY = 0.038f;
    static constexpr float tapDriftX = 0.04f;
    // A slide starts beyond this vertical distance, mostly vertical.
    static constexpr float slideStart = 0.045f;
    static constexpr float slideSteepness = 1.5f;
    // Movements this small change nothing; one frame changes a level by at most `maxStep`.
    static constexpr float minStep = 0.005f;
    static constexpr float maxStep = 0.08f;
    // Edge slides: where the finger starts and where it must stay.
    static constexpr float leftEdgeStart = 0.1f;
    static constexpr float leftEdgeKeep = 0.15f;
    static constexpr float rightEdgeStart = 0.9f;
    static constexpr float rightEdgeKeep = 0.85f;

    // Feeds one frame taken at uptime `now`. `tap` is the finger count of a tap click (0 for none);
    // `shiftOK` whether levels may change now.
    Outcome sample(const PointerFrame& frame, double now, int tap, bool shiftOK, Assignment volume,
                   Assignment brightness);
    void reset() { *this = PointerGesture(); }

    PointerFrame first;      // the anchor: where the current finger count began (or re-anchored)
    double start = 0;        // when the first finger of this gesture touched
    double stable = 0;       // when the current finger count began
    int highest = 0;         // most fingers at once in this gesture
    float previous = 0;      // y at the last level change (or the anchor)
    bool invalidTap = false; // moved too far, or slid: no longer a tap
    int count = 0;           // fingers in the last frame
    bool sliding = false;    // a level slide is in progress
    bool clicked = false;    // a physical click happened during this gesture
    double sampleTime = 0;   // when the last frame came

private:
    bool matches(Assignment assignment, const PointerFrame& frame) const;
};
