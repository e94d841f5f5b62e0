// A movie's sound for playback: its first audio track decoded and converted to interleaved
// 16-bit samples at the rate and channel count of the output.

#include "media/MediaFunctions.h"
#include "media/MovieInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <memory>

namespace media {

namespace {

// Decodes one audio stream of a movie and hands it out as blocks of interleaved 16-bit samples,
// each with its start time in seconds. movieAudioOpen builds an AudioDecoder and returns it as an
// untyped handle, which the seek, read and close functions cast back. A read pulls a frame through
// decode(), resamples it and trims what lies before skipUntil. A seek repositions the demuxer and
// clears the decoder, the resampler and the end-of-input flag, so the next read starts afresh.
struct AudioDecoder {
    MovieInput input;
    AVStream* stream = nullptr;
    int index = -1;
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwrContext* resampler = nullptr;
    int rate = 48'000;
    int channels = 2;
    // The container's start time in seconds: subtracted from frame stamps and added back for
    // seeks, so callers count from zero.
    double origin = 0;
    bool flushed = false;
    // After a seek: samples before this time are dropped.
    double skipUntil = 0;

    // The FFmpeg free functions accept null pointers, so a decoder abandoned halfway through
    // movieAudioOpen is released here too.
    ~AudioDecoder()
    {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }

    bool decode()
    {
        while (true) {
            const int received = avcodec_receive_frame(context, frame);
            if (received >= 0)
                return true;
            // EAGAIN means the codec wants another packet; once the end has been signalled none
            // will come, so any error then ends decoding.
            if (received != AVERROR(EAGAIN) || flushed)
                return false;
            if (av_read_frame(input.context, packet) < 0) {
                // A null packet makes the codec give up the frames it still holds; the loop goes
                // on receiving them.
                avcodec_send_packet(context, nullptr);
                flushed = true;
                continue;
            }
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }
};

} // namespace

void* movieAudioOpen(const QString& path, int rate, int channels, QString* failure)
{
    auto decoder = std::make_unique<AudioDecoder>();
    if (!openMovie(path, &decoder->input) || avformat_find_stream_info(decoder->input.context, nullptr) < 0) {
        *failure = QStringLiteral("The movie cannot be read.");
        return nullptr;
    }
    AVFormatContext* format = decoder->input.context;
    decoder->index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (decoder->index < 0) {
        *failure = QStringLiteral("The movie has no sound.");
        return nullptr;
    }
    decoder->stream = format->streams[decoder->index];
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != decoder->index)
            format->streams[i]->discard = AVDISCARD_ALL;
    const AVCodec* codec = avcodec_find_decoder(decoder->stream->codecpar->codec_id);
    if (!codec || !decoder->packet || !decoder->frame || !(decoder->context = avcodec_alloc_context3(codec)) ||
        avcodec_parameters_to_context(decoder->context, decoder->stream->codecpar) < 0 ||
        avcodec_open2(decoder->context, codec, nullptr) < 0) {
        *failure = QStringLiteral("The movie’s sound cannot be decoded.");
        return nullptr;
    }
    // Out-of-range requests are clamped, not refused: a rate of 4000 becomes 8000, and the samples
    // are then at that rate.
    decoder->rate = std::clamp(rate, 8'000, 384'000);
    decoder->channels = std::clamp(channels, 1, 8);
    AVChannelLayout out;
    av_channel_layout_default(&out, decoder->channels);
    const int made =
        swr_alloc_set_opts2(&decoder->resampler, &out, AV_SAMPLE_FMT_S16, decoder->rate, &decoder->context->ch_layout,
                            decoder->context->sample_fmt, decoder->context->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(decoder->resampler) < 0) {
        *failure = QStringLiteral("The movie’s sound cannot be converted.");
        return nullptr;
    }
    decoder->origin = format->start_time != AV_NOPTS_VALUE ? double(format->start_time) / AV_TIME_BASE : 0;
    // Ownership passes to the caller, who gives the handle back to movieAudioClose.
    return decoder.release();
}

bool movieAudioSeek(void* handle, double seconds)
{
    auto* decoder = static_cast<AudioDecoder*>(handle);
    const double time = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    // Seconds become stream ticks, rounded down so the seek never aims past the target: 2.5 s with
    // origin 0 and a time base of 1/48000 gives 120000.
    const auto stamp = int64_t(std::floor((time + decoder->origin) / av_q2d(decoder->stream->time_base)));
    if (av_seek_frame(decoder->input.context, decoder->index, stamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(decoder->input.context, decoder->index, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(decoder->context);
    // Initialising again drops samples buffered from before the seek, which would otherwise lead
    // the new block.
    swr_init(decoder->resampler);
    decoder->flushed = false;
    decoder->skipUntil = time;
    return true;
}

bool movieAudioRead(void* handle, QByteArray* into, double* time)
{
    auto* decoder = static_cast<AudioDecoder*>(handle);
    while (decoder->decode()) {
        const int64_t stamp = decoder->frame->best_effort_timestamp;
        const double start = stamp == AV_NOPTS_VALUE
                                 ? decoder->skipUntil
                                 : double(stamp) * av_q2d(decoder->stream->time_base) - decoder->origin;
        const int inputRate = std::max(1, decoder->frame->sample_rate);
        // Room for the resampler's backlog plus this frame, rounded up: 1024 samples from 44100 to
        // 48000 with no backlog need 1115.
        const int capacity =
            int(av_rescale_rnd(swr_get_delay(decoder->resampler, inputRate) + decoder->frame->nb_samples, decoder->rate,
                               inputRate, AV_ROUND_UP));
        QByteArray samples(qsizetype(capacity) * decoder->channels * 2, Qt::Uninitialized);
        auto* out = reinterpret_cast<uint8_t*>(samples.data());
        const int converted =
            swr_convert(decoder->resampler, &out, capacity, const_cast<const uint8_t**>(decoder->frame->extended_data),
                        decoder->frame->nb_samples);
        av_frame_unref(decoder->frame);
        // The resampler may keep all its input for now; a failed conversion likewise moves on to
        // the next frame.
        if (converted <= 0)
            continue;
        samples.truncate(qsizetype(converted) * decoder->channels * 2);
        const double end = start + double(converted) / decoder->rate;
        if (end <= decoder->skipUntil)
            continue;
        double first = start;
        if (start < decoder->skipUntil) {
            // For a target of 2.0 s and a block starting at 1.99 s at 48000, 480 samples per
            // channel go, or 1920 bytes in stereo.
            const auto dropped = qsizetype(std::lround((decoder->skipUntil - start) * decoder->rate));
            samples.remove(0, std::min(samples.size(), dropped * decoder->channels * 2));
            first = decoder->skipUntil;
        }
        // Later blocks pass whole, except for sound before time zero, which is still cut.
        decoder->skipUntil = 0;
        *into = samples;
        *time = std::max(0.0, first);
        return true;
    }
    return false;
}

void movieAudioClose(void* handle)
{
    delete static_cast<AudioDecoder*>(handle);
}

} // namespace media
