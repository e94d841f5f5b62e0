#include "platform/MovieDecodeThread.h"

#include "platform/MediaModule.h"

namespace plat {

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
        while (!m_queue.empty() && m_queue.front().time <= seconds + tick) {
            found = std::move(m_queue.front());
            m_queue.pop_front();
        }
    }
    if (found)
        m_wake.notify_all();
    return found;
}

void MovieDecodeThread::waitFor(double seconds)
{
    std::unique_lock lock(m_mutex);
    m_decoded.wait(lock, [&] {
        return m_failed || m_stop || (m_ended && !m_restart) ||
               (!m_restart && !m_queue.empty() && m_queue.back().time >= seconds - 1e-6) ||
               (!m_restart && m_queue.size() >= capacity);
    });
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
    while (true) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_stop || m_restart || (!m_ended && m_queue.size() < capacity); });
        if (m_stop)
            break;
        if (m_restart) {
            const double target = *m_restart;
            m_restart.reset();
            lock.unlock();
            if (!table->movieDecoderSeek(decoder, target)) {
                lock.lock();
                m_ended = true;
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
        if (generation == m_generation && !m_restart) {
            if (decoded)
                m_queue.push_back(std::move(frame));
            else
                m_ended = true;
        }
        lock.unlock();
        m_decoded.notify_all();
    }
    table->movieDecoderClose(decoder);
}

} // namespace plat
