// A movie's sound on the default output device, through Qt Multimedia's audio sink, which pulls
// the samples from the sound decoder as it needs them.

#include "media/MediaFunctions.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <memory>

namespace media {

namespace {

constexpr int rate = 48'000;
constexpr int channels = 2;

// The samples of the decoder from the last start on, read by the sink.
class SoundSource : public QIODevice {
public:
    // Takes over the decoder: the destructor closes it, so nobody else may.
    explicit SoundSource(void* decoder) : m_decoder(decoder) {}
    ~SoundSource() override { movieAudioClose(m_decoder); }

    // Drops the bytes left from the previous position so they are not heard after the seek. A
    // failed seek sets m_ended, and readData then gives nothing until a later restart succeeds.
    bool restart(double seconds)
    {
        m_pending.clear();
        m_ended = !movieAudioSeek(m_decoder, seconds);
        return !m_ended;
    }
    bool isSequential() const override { return true; }
    // Samples are decoded only inside readData, so m_pending is often empty between reads. The
    // extra 4096 keeps the count above zero, and the sink goes on asking.
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable() + 4096; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        qint64 done = 0;
        // With 1000 bytes pending and 4096 asked for, the first pass copies 1000, the next decodes
        // a new chunk and copies 3096 of it; the remainder waits in m_pending.
        while (done < size) {
            if (m_pending.isEmpty()) {
                double time = 0;
                if (m_ended || !movieAudioRead(m_decoder, &m_pending, &time)) {
                    m_ended = true;
                    break;
                }
            }
            const qint64 part = std::min<qint64>(size - done, m_pending.size());
            memcpy(data + done, m_pending.constData(), size_t(part));
            m_pending.remove(0, part);
            done += part;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void* m_decoder;
    QByteArray m_pending;
    bool m_ended = false;
};

// Members are destroyed in reverse order, so the sink goes before the source it reads from.
struct Sound {
    std::unique_ptr<SoundSource> source;
    std::unique_ptr<QAudioSink> sink;
};

} // namespace

void* movieSoundOpen(const QString& path, QString* failure)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        *failure = QStringLiteral("There is no sound output.");
        return nullptr;
    }
    // The decoder is asked for the same rate and channel count as the sink's format below; the two
    // must agree.
    void* decoder = movieAudioOpen(path, rate, channels, failure);
    if (!decoder)
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    auto sound = std::make_unique<Sound>();
    sound->source = std::make_unique<SoundSource>(decoder);
    sound->sink = std::make_unique<QAudioSink>(device, format);
    return sound.release();
}

void movieSoundStart(void* handle, double seconds)
{
    auto* sound = static_cast<Sound*>(handle);
    movieSoundStop(handle);
    if (!sound->source->restart(seconds))
        return;
    // The sink can only read from an open device, so this comes before its start.
    sound->source->open(QIODevice::ReadOnly);
    sound->sink->start(sound->source.get());
}

void movieSoundStop(void* handle)
{
    auto* sound = static_cast<Sound*>(handle);
    // The sink stops before its source closes, so it never pulls from a closed device.
    if (sound->sink->state() != QAudio::StoppedState)
        sound->sink->stop();
    sound->source->close();
}

bool movieSoundRunning(void* handle)
{
    const auto* sound = static_cast<const Sound*>(handle);
    // Idle is the state of a sink that has run out of samples; it counts as running too.
    return sound->sink->state() == QAudio::ActiveState || sound->sink->state() == QAudio::IdleState;
}

void movieSoundClose(void* handle)
{
    auto* sound = static_cast<Sound*>(handle);
    movieSoundStop(handle);
    sound->sink.reset();
    delete sound;
}

} // namespace media
