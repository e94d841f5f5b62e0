#pragma once

// The media review's model: movies opened, played, marked and trimmed.
class MediaReview {
public:
    // Stops playback of the current and reference clips; what is loaded and marked stays.
    // Nothing plays until the review can open movies.
    void stop() {}
};
