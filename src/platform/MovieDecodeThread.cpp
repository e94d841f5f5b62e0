/*
 * Decodes a movie on a thread of its own into a short queue that the caller empties by time. The
 * caller's methods change state under one mutex and wake the thread, which opens, seeks and
 * decodes with the lock released and takes it again to publish the result. A generation number,
 * raised by a jump and by dropping frames on pause, tells the thread that what it was working on
 * belongs to the old place. One condition variable wakes the thread, the other wakes waitFor().
 */
#include "platform/MovieDecodeThread.h"

#include "platform/MediaModule.h"

#include <algorithm>

namespace plat {

// The thread is the last member declared, so the mutex, queue and flags exist before run() uses
// them.
MovieDecodeThread::MovieDecodeThread(QString path, int maxSize)
    : m_path(std::move(path)), m_maxSize(maxSize), m_thread([this] { run(); })
{
}

MovieDecodeThread::~MovieDecodeThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MovieDecodeThread::restart(double seconds)
{
    {
        std::lock_guard lock(m_mutex);
        m_restart = seconds;
        ++m_generation;
        m_queue.clear();
        m_last.reset();
        m_taken.reset();
        m_resume.reset();
        m_ended = false;
    }
    m_wake.notify_all();
}

std::optional<MovieDecodeThread::Frame> MovieDecodeThread::take(double seconds)
{
    constexpr double tick = 1e-6;
    std::optional<Frame> found;
    {
        std::lock_guard lock(m_mutex);
        // Each due frame replaces the one before: with 0.00, 0.04 and 0.08 queued, take(0.05)
        // drops the first, returns 0.04 and leaves 0.08.
        while (!m_queue.empty() && m_queue.front().time <= seconds + tick) {
            found = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (found)
            m_taken = found->time;
    }
    if (found)
        m_wake.notify_all();
    return found;
}

void MovieDecodeThread::waitFor(double seconds)
{
    std::unique_lock lock(m_mutex);
    // The last clause ends the wait when the thread has nothing more to decode, as with a full
    // queue or when paused with its one frame done.
    m_decoded.wait(lock, [&] {
        return m_failed || m_stop || (m_ended && !m_restart) ||
               (!m_restart && !m_queue.empty() && m_queue.back().time >= seconds - 1e-6) || (!m_restart && !wanted());
    });
}

void MovieDecodeThread::setPlaying(bool playing, double seconds)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_playing && !playing) {
            constexpr double tick = 1e-6;
            std::size_t kept = 0;
            while (kept < m_queue.size() && m_queue[kept].time <= seconds + tick)
                ++kept;
            if (kept < m_queue.size() || !m_ended) {
                m_queue.resize(kept);
                // The last frame kept, or else the last one taken, is the place to go on from.
                // Paused at 0.05 with 0.04, 0.08 and 0.12 queued, 0.04 stays and becomes m_resume,
                // so playing on decodes 0.08 again.
                const std::optional<double> through = kept > 0 ? std::optional(m_queue.back().time) : m_taken;
                if (through) {
                    m_last = through;
                    m_resume = through;
                    m_ended = false;
                    // The frame being decoded, if any, is one of those dropped.
                    ++m_generation;
                }
            }
        }
        m_playing = playing;
    }
    m_wake.notify_all();
    m_decoded.notify_all();
}

bool MovieDecodeThread::releasable() const
{
    // A pending jump or a wanted frame has to rule this out, or run() would close the decoder and
    // open it again without end.
    return !m_playing && !m_restart && !wanted() && (m_ended || (m_sinceJump <= 1 && m_jumpedToStart));
}

bool MovieDecodeThread::wanted() const
{
    if (m_ended)
        return false;
    // Paused, m_last stands for the one frame needed, so no second one is decoded until a jump
    // resets it.
    return m_playing ? m_queue.size() < capacity : !m_last.has_value();
}

bool MovieDecodeThread::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void MovieDecodeThread::run()
{
    const QuorvaMediaTable* table = MediaModule::table();
    QString failure;
    void* decoder = table ? table->movieDecoderOpen(m_path, m_maxSize, &failure) : nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_failed = decoder == nullptr;
    }
    m_decoded.notify_all();
    if (!decoder)
        return;
    // After going on from `m_resume`: the frames up to it of that jump were handed out already.
    std::optional<double> skipThrough;
    quint64 skipGeneration = 0;
    while (true) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stop || m_restart || wanted() || (decoder && releasable()); });
        if (m_stop)
            break;
        if (decoder && releasable()) {
            // Paused with the frame on screen decoded: frames wanted later go on after the last one.
            if (m_last)
                m_resume = m_last;
            lock.unlock();
            table->movieDecoderClose(decoder);
            decoder = nullptr;
            continue;
        }
        if (!decoder) {
            lock.unlock();
            decoder = table->movieDecoderOpen(m_path, m_maxSize, &failure);
            if (!decoder) {
                lock.lock();
                m_failed = true;
                lock.unlock();
                m_decoded.notify_all();
                return;
            }
            // Back to the wait, since a stop or a jump may have come in while the lock was
            // released.
            continue;
        }
        // A jump takes precedence over a resume. Only a resume sets skipThrough, because the
        // frames up to its target were already queued or taken and must not appear twice.
        if (m_restart || m_resume) {
            const bool going = !m_restart;
            const double target = m_restart ? *m_restart : *m_resume;
            m_sinceJump = 0;
            m_jumpedToStart = target <= 0;
            const quint64 generation = m_generation;
            m_restart.reset();
            m_resume.reset();
            lock.unlock();
            skipThrough = going ? std::optional(target) : std::nullopt;
            skipGeneration = generation;
            if (!table->movieDecoderSeek(decoder, target)) {
                lock.lock();
                // A failed seek counts as the end, unless a newer jump has made it irrelevant.
                if (generation == m_generation)
                    m_ended = true;
                lock.unlock();
                m_decoded.notify_all();
            }
            continue;
        }
        const quint64 generation = m_generation;
        lock.unlock();
        Frame frame;
        const bool decoded = table->movieDecoderNext(decoder, &frame.image, &frame.time);
        lock.lock();
        // A jump while decoding makes this frame one of the old place.
        if (generation == m_generation && !m_restart && !m_resume) {
            constexpr double tick = 1e-6;
            if (!decoded) {
                m_ended = true;
            } else if (!(skipThrough && skipGeneration == generation && frame.time <= *skipThrough + tick)) {
                m_last = frame.time;
                m_queue.push_back(std::move(frame));
                ++m_sinceJump;
            }
        }
        lock.unlock();
        m_decoded.notify_all();
    }
    if (decoder)
        table->movieDecoderClose(decoder);
}

} // namespace plat
