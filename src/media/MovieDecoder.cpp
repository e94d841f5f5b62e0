// A movie's frames in display order for playback, on FFmpeg's decoders and scaler.

#include "media/MediaFunctions.h"
#include "media/MovieInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <optional>

namespace media {

namespace {

struct PlaybackDecoder {
    MovieInput input;
    AVStream* stream = nullptr;
    int index = -1;
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* kept = av_frame_alloc(); // the last frame before a seek's target, not converted yet
    SwsContext* scaler = nullptr;
    int maxSize = 0;
    double origin = 0;
    double rotation = 0;
    bool flushed = false;
    // After a seek: the frame on screen at this time is handed out first.
    std::optional<double> target;
    // A frame decoded past the target, handed out next.
    std::optional<std::pair<QImage, double>> waiting;
    // The frame handed out last, and the one to hand out for a target when no frame decoded
    // later is on screen then.
    std::optional<std::pair<QImage, double>> last;
    std::optional<std::pair<QImage, double>> carried;
    // The time of the last frame out of the decoder since the last seek.
    std::optional<double> position;

    ~PlaybackDecoder()
    {
        sws_freeContext(scaler);
        av_frame_free(&kept);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }

    double timeOf(const AVFrame* decoded) const
    {
        const int64_t stamp = decoded->best_effort_timestamp;
        return stamp == AV_NOPTS_VALUE ? 0 : double(stamp) * av_q2d(stream->time_base) - origin;
    }

    // The next decoded frame, still in the decoder's own format; false at the end or on a failure.
    bool decode()
    {
        while (true) {
            const int received = avcodec_receive_frame(context, frame);
            if (received >= 0)
                return true;
            if (received != AVERROR(EAGAIN) || flushed)
                return false;
            const int read = av_read_frame(input.context, packet);
            if (read < 0) {
                avcodec_send_packet(context, nullptr);
                flushed = true;
                continue;
            }
            if (packet->stream_index == index)
                avcodec_send_packet(context, packet);
            av_packet_unref(packet);
        }
    }

    bool convert(const AVFrame* frame, QImage* into)
    {
        // Playback keeps up before it looks its very best: bilinear, the scaler reused between frames.
        return framePicture(frame, maxSize, rotation, SWS_BILINEAR, &scaler, into);
    }
};

} // namespace

void* movieDecoderOpen(const QString& path, int maxSize, QString* failure)
{
    auto decoder = std::make_unique<PlaybackDecoder>();
    if (!openMovie(path, &decoder->input) || avformat_find_stream_info(decoder->input.context, nullptr) < 0) {
        *failure = QStringLiteral("The movie cannot be read.");
        return nullptr;
    }
    decoder->index = firstVideoStream(decoder->input.context);
    if (decoder->index < 0) {
        *failure = QStringLiteral("The movie has no video.");
        return nullptr;
    }
    AVFormatContext* format = decoder->input.context;
    decoder->stream = format->streams[decoder->index];
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (int(i) != decoder->index)
            format->streams[i]->discard = AVDISCARD_ALL;
    const AVCodec* codec = avcodec_find_decoder(decoder->stream->codecpar->codec_id);
    if (!codec || !decoder->packet || !decoder->frame || !decoder->kept ||
        !(decoder->context = avcodec_alloc_context3(codec)) ||
        avcodec_parameters_to_context(decoder->context, decoder->stream->codecpar) < 0) {
        *failure = QStringLiteral("The movie’s video cannot be decoded.");
        return nullptr;
    }
    // Playback needs the picture rate, not every core: a thread per 1080p of picture keeps ahead
    // of it (up to four for 4K), and every frame thread holds frames of its own.
    const int64_t pixels = int64_t(decoder->context->width) * decoder->context->height;
    decoder->context->thread_count = int(std::clamp<int64_t>((pixels + 1920 * 1080 - 1) / (1920 * 1080), 1, 4));
    decoder->context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(decoder->context, codec, nullptr) < 0) {
        *failure = QStringLiteral("The movie’s video cannot be decoded.");
        return nullptr;
    }
    decoder->maxSize = std::max(0, maxSize);
    decoder->origin = format->start_time != AV_NOPTS_VALUE ? double(format->start_time) / AV_TIME_BASE : 0;
    decoder->rotation = streamRotation(decoder->stream);
    return decoder.release();
}

bool movieDecoderSeek(void* handle, double seconds)
{
    auto* decoder = static_cast<PlaybackDecoder*>(handle);
    constexpr double tick = 1e-6;
    const double time = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0;
    const double base = av_q2d(decoder->stream->time_base);
    const auto stamp = int64_t(std::floor((time + decoder->origin) / base));

    // Ahead of what was decoded, with no key frame in between: decoding on costs less than seeking.
    if (decoder->last && decoder->position && time >= decoder->last->second - tick) {
        const int entry = av_index_search_timestamp(decoder->stream, stamp, AVSEEK_FLAG_BACKWARD);
        const AVIndexEntry* key = entry >= 0 ? avformat_index_get_entry(decoder->stream, entry) : nullptr;
        if (key && double(key->timestamp) * base - decoder->origin <= *decoder->position + tick) {
            decoder->target = time;
            if (decoder->waiting && decoder->waiting->second <= time + tick) {
                decoder->carried = decoder->waiting;
                decoder->waiting.reset();
            } else {
                decoder->carried = decoder->last;
            }
            return true;
        }
    }

    if (av_seek_frame(decoder->input.context, decoder->index, stamp, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(decoder->input.context, decoder->index, 0, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(decoder->context);
    decoder->flushed = false;
    decoder->target = time;
    decoder->waiting.reset();
    decoder->last.reset();
    decoder->carried.reset();
    decoder->position.reset();
    return true;
}

namespace {

bool handOut(PlaybackDecoder* decoder, const std::pair<QImage, double>& frame, QImage* into, double* time)
{
    *into = frame.first;
    *time = frame.second;
    decoder->last = frame;
    return true;
}

} // namespace

bool movieDecoderNext(void* handle, QImage* into, double* time)
{
    auto* decoder = static_cast<PlaybackDecoder*>(handle);
    // The frame after the carried one is decoded already: the carried one is on screen at the target.
    if (decoder->target && decoder->carried && decoder->waiting) {
        const auto frame = *decoder->carried;
        decoder->carried.reset();
        decoder->target.reset();
        return handOut(decoder, frame, into, time);
    }
    if (!decoder->target && decoder->waiting) {
        const auto frame = *decoder->waiting;
        decoder->waiting.reset();
        return handOut(decoder, frame, into, time);
    }
    constexpr double tick = 1e-6;
    bool haveKept = false;
    double keptTime = 0;
    while (decoder->decode()) {
        const double frameTime = decoder->timeOf(decoder->frame);
        decoder->position = frameTime;
        if (decoder->target && frameTime <= *decoder->target + tick) {
            // Before the target only the last frame is shown: keep it, convert it once.
            av_frame_unref(decoder->kept);
            av_frame_move_ref(decoder->kept, decoder->frame);
            haveKept = true;
            keptTime = frameTime;
            decoder->carried.reset();
            continue;
        }
        decoder->target.reset();
        QImage image;
        const bool converted = decoder->convert(decoder->frame, &image);
        av_frame_unref(decoder->frame);
        if (!converted)
            return false;
        if (!haveKept && !decoder->carried)
            return handOut(decoder, {image, std::max(0.0, frameTime)}, into, time);
        decoder->waiting = {image, std::max(0.0, frameTime)};
        break;
    }
    decoder->target.reset();
    if (haveKept) {
        QImage image;
        const bool converted = decoder->convert(decoder->kept, &image);
        av_frame_unref(decoder->kept);
        return converted && handOut(decoder, {image, std::max(0.0, keptTime)}, into, time);
    }
    if (decoder->carried) {
        const auto frame = *decoder->carried;
        decoder->carried.reset();
        return handOut(decoder, frame, into, time);
    }
    return false;
}

void movieDecoderClose(void* handle)
{
    delete static_cast<PlaybackDecoder*>(handle);
}

} // namespace media
