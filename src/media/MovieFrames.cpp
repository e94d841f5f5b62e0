// Single frames of a movie, on FFmpeg's decoders and scaler.

#include "media/MediaFunctions.h"
#include "media/MovieInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace media {

namespace {

struct Decoder {
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ~Decoder()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
};

// As many decoding threads as the machine has cores for large pictures (the library's default is
// one); small ones decode faster than threads start. One thumbnail alone is decoded on one thread
// too: it is a key frame and the few after it, where frame threads mostly wait on each other and
// each holds frames of its own, and thumbnails come many at a time, side by side.
bool chooseThreads(AVCodecContext* context, bool thumbnail)
{
    context->thread_count = !thumbnail && context->width * context->height >= 640 * 360 ? 0 : 1;
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    return true;
}

// The largest picture still counted a thumbnail.
constexpr int thumbnailSize = 640;

QString failed(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(text));
}

} // namespace

bool framePicture(const AVFrame* frame, int maxSize, double rotation, int scaling, SwsContext** reused, QImage* into)
{
    int width = frame->width;
    int height = frame->height;
    if (width <= 0 || height <= 0)
        return false;
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        const double scale = std::min(double(maxSize) / width, double(maxSize) / height);
        width = std::max(1, int(std::lround(width * scale)));
        height = std::max(1, int(std::lround(height * scale)));
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    SwsContext* scaler =
        sws_getCachedContext(reused ? *reused : nullptr, frame->width, frame->height, AVPixelFormat(frame->format),
                             width, height, AV_PIX_FMT_RGB32, scaling, nullptr, nullptr, nullptr);
    if (reused)
        *reused = scaler;
    if (!scaler)
        return false;
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    const int rows = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    if (!reused)
        sws_freeContext(scaler);
    if (rows <= 0)
        return false;
    // The display matrix turns counter-clockwise; QTransform turns clockwise on screen.
    const int quarter = int(std::lround(rotation / 90.0)) % 4;
    if (quarter != 0)
        image = image.transformed(QTransform().rotate(-90.0 * quarter));
    *into = image;
    return true;
}

namespace {

// One frame asked for, and the best frame seen for it so far.
struct Wanted {
    double seconds = 0;
    AVFrame* kept = av_frame_alloc();
    bool haveKept = false;
    double keptTime = 0;
    bool done = false;
    Wanted() = default;
    Wanted(const Wanted&) = delete;
    Wanted& operator=(const Wanted&) = delete;
    ~Wanted() { av_frame_free(&kept); }
};

} // namespace

bool movieFrames(const QString& path, const QList<double>& times, double tolerance, int maxSize, QList<QImage>* images,
                 QList<double>* actuals, const std::atomic_bool* cancelled, QString* failure)
{
    MovieInput input;
    if (!openMovie(path, &input) || avformat_find_stream_info(input.context, nullptr) < 0) {
        *failure = QStringLiteral("The movie cannot be read.");
        return false;
    }
    const int index = firstVideoStream(input.context);
    if (index < 0) {
        *failure = QStringLiteral("The movie has no video.");
        return false;
    }
    AVStream* stream = input.context->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    Decoder decoder;
    if (!codec || !decoder.packet || !decoder.frame || !(decoder.context = avcodec_alloc_context3(codec)) ||
        avcodec_parameters_to_context(decoder.context, stream->codecpar) < 0 ||
        !chooseThreads(decoder.context, times.size() == 1 && maxSize > 0 && maxSize <= thumbnailSize) ||
        avcodec_open2(decoder.context, codec, nullptr) < 0) {
        *failure = QStringLiteral("The movie’s video cannot be decoded.");
        return false;
    }
    for (unsigned i = 0; i < input.context->nb_streams; ++i)
        if (int(i) != index)
            input.context->streams[i]->discard = AVDISCARD_ALL;

    // Times are counted from the start of the movie's timeline.
    const double origin =
        input.context->start_time != AV_NOPTS_VALUE ? double(input.context->start_time) / AV_TIME_BASE : 0;
    const double base = av_q2d(stream->time_base);
    // Where decoding must begin for a frame at `seconds`: the key frame at or before the earliest
    // frame that will do.
    const auto startOf = [&](double seconds) {
        return int64_t(std::floor((std::max(0.0, seconds - tolerance) + origin) / base));
    };

    // The frames asked for, earliest first; one decoder reads forward through them all.
    std::vector<qsizetype> order(size_t(times.size()));
    for (qsizetype i = 0; i < times.size(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return times[a] < times[b]; });
    std::vector<Wanted> wanted(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (!wanted[i].kept) {
            *failure = QStringLiteral("The movie’s video cannot be decoded.");
            return false;
        }
        wanted[i].seconds = times[order[i]];
    }
    images->resize(times.size());
    actuals->resize(times.size());

    const double rotation = streamRotation(stream);
    bool converted = true;
    size_t next = 0; // the earliest frame asked for that is not done
    const auto finish = [&](size_t i) {
        Wanted& w = wanted[i];
        if (!w.haveKept)
            return;
        if (!framePicture(w.kept, maxSize, rotation, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                          &(*images)[order[i]]))
            converted = false;
        (*actuals)[order[i]] = std::max(0.0, w.keptTime);
        av_frame_unref(w.kept);
    };

    // The frame on screen at a time is the last one shown at or before it; with a tolerance the
    // first frame within it will do. Every frame decoded is offered to every frame not yet done.
    constexpr double tick = 1e-6;
    const auto offer = [&](AVFrame* frame) {
        const int64_t stamp = frame->best_effort_timestamp;
        for (size_t i = next; i < wanted.size(); ++i) {
            Wanted& w = wanted[i];
            if (w.done)
                continue;
            const double time = stamp == AV_NOPTS_VALUE
                                    ? w.keptTime
                                    : double(stamp) * stream->time_base.num / stream->time_base.den - origin;
            if (time <= w.seconds + tick || !w.haveKept) {
                av_frame_unref(w.kept);
                av_frame_ref(w.kept, frame);
                w.haveKept = true;
                w.keptTime = time;
                w.done = time > w.seconds + tick || (tolerance > 0 && time >= w.seconds - tolerance);
            } else {
                w.done = true;
            }
            if (w.done)
                finish(i);
        }
        av_frame_unref(frame);
        while (next < wanted.size() && wanted[next].done)
            ++next;
    };
    const auto drain = [&] {
        while (next < wanted.size() && avcodec_receive_frame(decoder.context, decoder.frame) >= 0)
            offer(decoder.frame);
    };

    // Decoding jumps ahead to the next frame's key frame when that lies past everything read: the
    // frames between would only be decoded to be dropped. The index counts decoding times, while a
    // seek takes a presentation time and lands on the key frame shown at or before it; a key
    // frame's presentation runs `keyShift` behind its decoding (B-frames), learnt from the key
    // frames read. Seeking to the index's own time would land one key frame early, on frames read.
    int64_t readUpTo = AV_NOPTS_VALUE; // the latest decoding time read
    int64_t keyShift = 0;
    int64_t shownUpTo = AV_NOPTS_VALUE; // the latest presentation time read since the last jump
    size_t placedFor = wanted.size();   // the frame asked for that decoding last jumped, or was let run, for
    const auto place = [&] {
        if (next >= wanted.size() || placedFor == next)
            return;
        placedFor = next;
        const int64_t start = startOf(wanted[next].seconds);
        if (readUpTo == AV_NOPTS_VALUE) {
            if (av_seek_frame(input.context, index, start, AVSEEK_FLAG_BACKWARD) < 0)
                av_seek_frame(input.context, index, 0, AVSEEK_FLAG_BACKWARD);
            return;
        }
        const int key = av_index_search_timestamp(stream, start - keyShift, AVSEEK_FLAG_BACKWARD);
        const AVIndexEntry* entry = key >= 0 ? avformat_index_get_entry(stream, key) : nullptr;
        if (entry && entry->timestamp > readUpTo &&
            av_seek_frame(input.context, index, start, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(decoder.context);
            shownUpTo = AV_NOPTS_VALUE; // its frames were dropped unseen
        }
    };

    // A frame no other frame refers to need not be decoded when it is earlier than every frame
    // that will do and a later frame, already read, is still no later than the one asked for: that
    // frame supersedes it whatever comes. (A packet that raises `shownUpTo` is always decoded.)
    const auto needless = [&](const AVPacket& packet) {
        if (next >= wanted.size() || packet.pts == AV_NOPTS_VALUE || shownUpTo == AV_NOPTS_VALUE ||
            packet.pts >= shownUpTo)
            return false;
        const double seconds = wanted[next].seconds;
        return packet.pts < startOf(seconds) && shownUpTo <= int64_t(std::floor((seconds + tick + origin) / base));
    };

    int read = 0;
    place();
    const auto stopped = [&] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    while (next < wanted.size() && !stopped() && (read = av_read_frame(input.context, decoder.packet)) >= 0) {
        if (decoder.packet->stream_index == index) {
            const AVPacket& packet = *decoder.packet;
            const int64_t stamp = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
            if (stamp != AV_NOPTS_VALUE && (readUpTo == AV_NOPTS_VALUE || stamp > readUpTo))
                readUpTo = stamp;
            if ((packet.flags & AV_PKT_FLAG_KEY) && packet.pts != AV_NOPTS_VALUE && packet.dts != AV_NOPTS_VALUE)
                keyShift = std::max<int64_t>(0, packet.pts - packet.dts);
            decoder.context->skip_frame = needless(packet) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
            if (packet.pts != AV_NOPTS_VALUE && (shownUpTo == AV_NOPTS_VALUE || packet.pts > shownUpTo))
                shownUpTo = packet.pts;
            if (avcodec_send_packet(decoder.context, decoder.packet) >= 0)
                drain();
        }
        av_packet_unref(decoder.packet);
        place();
    }
    if (stopped()) {
        *failure = QStringLiteral("Cancelled.");
        return false;
    }
    if (next < wanted.size()) {
        avcodec_send_packet(decoder.context, nullptr);
        drain();
    }
    for (size_t i = next; i < wanted.size(); ++i) {
        if (wanted[i].done)
            continue;
        if (!wanted[i].haveKept) {
            *failure = read < 0 && read != AVERROR_EOF ? failed("The movie cannot be read", read)
                                                       : QStringLiteral("The movie has no frame there.");
            return false;
        }
        finish(i);
    }
    if (!converted) {
        *failure = QStringLiteral("The frame cannot be converted.");
        return false;
    }
    return true;
}

} // namespace media
