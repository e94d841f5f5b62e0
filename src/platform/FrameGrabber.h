#pragma once

#include "platform/Cancellation.h"
#include "platform/MovieError.h"

#include <QImage>
#include <QList>
#include <QString>

namespace plat {

// Single frames of a local movie's first video track (FFmpeg's decoders, in the media module),
// upright after the track's display matrix.
class FrameGrabber {
public:
    struct Frame {
        QImage image;
        double time = 0; // seconds: the frame's own time, not the one asked for
    };

    using Error = MovieError;

    explicit FrameGrabber(QString path) : m_path(std::move(path)) {}

    // Either side of the time asked for, a frame this near will do; 0 asks for the exact frame on
    // screen at that time.
    void setTolerance(double seconds) { m_tolerance = seconds; }
    // The image fits inside this many pixels square, its aspect kept; 0 is full size.
    void setMaximumSize(int pixels) { m_maximumSize = pixels; }

    // Throws MovieError when the movie cannot be read or has no frame.
    Frame frame(double seconds) const;
    // The frames at each of `times`, in that order, as `frame` gives them one at a time, read in
    // one pass; throws when any of them cannot be had, or plat::Cancelled.
    QList<Frame> frames(const QList<double>& times, const Cancellation& cancellation = {}) const;

private:
    QString m_path;
    double m_tolerance = 0;
    int m_maximumSize = 0;
};

} // namespace plat
