#pragma once

#include "platform/MovieProbe.h"

#include <QString>

// The facts of a movie that the review shows: its size as displayed, codec, frame and data rates
// and whether it has sound.
struct ReviewInfo {
    double duration = 0; // seconds, finite, above 0 and at most 1,000,000,000
    int width = 0;       // as displayed, after the track's rotation
    int height = 0;
    QString codec;
    float fps = 0;           // 0 when the file gives none
    float bitsPerSecond = 0; // 0 when the file gives none
    bool hasAudio = false;

    // The facts of the movie at `asset` (a verified path, ReviewMovie::asset). Throws
    // FileActionError when it is no playable movie with video or its size or duration is unusable.
    static ReviewInfo load(const QString& asset);
    // The same from facts already read.
    static ReviewInfo from(const std::optional<plat::MovieProbe::Facts>& facts);
    // "H.264" for 'avc1', "Video" for none, an unknown code in upper case.
    static QString codecName(quint32 code);

    // "1920 × 1080   ·   H.264   ·   29.97 fps   ·   12.35 Mb/s   ·   Audio"
    QString details() const;

    bool operator==(const ReviewInfo&) const = default;
};
