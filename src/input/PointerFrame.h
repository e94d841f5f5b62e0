#pragma once

// The summary of one trackpad contact frame: how many fingers touch and where they are on average.
struct PointerFrame {
    int count = 0;
    float x = 0; // normalised, 0 at the left edge, 1 at the right edge
    float y = 0; // normalised, 0 at the bottom edge, 1 at the top edge

    bool operator==(const PointerFrame&) const = default;
};
