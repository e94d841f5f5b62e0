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

    static constexpr std::size_t capacity = 8;

private:
    void run();

    const QString m_path;
    const int m_maxSize;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_decoded;
    std::deque<Frame> m_queue;
    std::optional<double> m_restart;
    quint64 m_generation = 0;
    bool m_ended = false;
    bool m_failed = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace plat
