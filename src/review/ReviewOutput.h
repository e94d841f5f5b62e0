#pragma once

// What an export writes: a still frame at a time, the range between In and Out, or a contact sheet.
struct ReviewOutput {
    enum class Kind { frame, trim, sheet };

    Kind kind = Kind::sheet;
    double time = 0;  // frame
    double start = 0; // trim: In
    double end = 0;   // trim: Out

    static ReviewOutput frame(double seconds) { return {Kind::frame, seconds, 0, 0}; }
    static ReviewOutput trim(double in, double out) { return {Kind::trim, 0, in, out}; }
    static ReviewOutput sheet() { return {}; }

    bool operator==(const ReviewOutput&) const = default;
};
