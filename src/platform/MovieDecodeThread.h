#pragma once

#include <QImage>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

// The movie player's decoder: a thread of its own that decodes a few frames ahead of the playhead
// (FFmpeg in the media module), starting anew from the exact frame on screen after every jump.
// Paused, it decodes the frame on screen and no more. Paused on the movie's first frame, as a stage
// just shown is, or at its end, it also lets the decoder go (a decoder holds its own reference
// frames, about a dozen of the movie's full-size pictures): the first frame is a key frame, so
// opening the decoder again to go on costs one frame. Anywhere else it stays, for playing on from
// a far key frame would start late.
class MovieDecodeThread {
public:
    struct Frame {
        QImage image;
        double time = 0; // the frame's own time, seconds
    };

    MovieDecodeThread(QString path, int maxSize);
    ~MovieDecodeThread();
    MovieDecodeThread(const MovieDecodeThread&) = delete;
    MovieDecodeThread& operator=(const MovieDecodeThread&) = delete;

    // Drops what was decoded; the next frames start with the one on screen at `seconds`.
    void restart(double seconds);
    // The latest decoded frame at or before `seconds`, taken out with every earlier one; none
    // while the decoder has not got there.
    std::optional<Frame> take(double seconds);
    // Waits until a frame at or after `seconds` or the end is decoded, or the decoder failed
    // (tests and measurements; playback never waits).
    void waitFor(double seconds);
    bool failed() const;
    // Whether the playhead moves: playing, `capacity` frames are kept decoded ahead; paused at
    // `seconds`, the frames decoded past it are dropped and only the frame on screen is decoded.
    void setPlaying(bool playing, double seconds);

    static constexpr std::size_t capacity = 8;

private:
    void run();
    // Whether a frame is to be decoded now; under the lock.
    bool wanted() const;
    // Whether the open decoder may go now; under the lock.
    bool releasable() const;

    const QString m_path;
    const int m_maxSize;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_decoded;
    std::deque<Frame> m_queue;
    bool m_playing = true;
    std::optional<double> m_last;   // the time of the last frame decoded since the last jump
    std::optional<double> m_taken;  // the time of the last frame taken out since the last jump
    std::optional<double> m_resume; // the decoder is to go on after this frame: frames were dropped
    int m_sinceJump = 0;            // frames decoded since the last jump
    bool m_jumpedToStart = false;   // whether the last jump was to the movie's start
    std::optional<double> m_restart;
    quint64 m_generation = 0;
    bool m_ended = false;
    bool m_failed = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace plat
