// Single frames of a movie, on FFmpeg's decoders and scaler.

#include "media/MediaFunctions.h"
#include "media/MovieInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <QTransform>

#include <cmath>

namespace media {

namespace {

struct Decoder {
    AVCodecContext* context = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* kept = av_frame_alloc();
    ~Decoder()
    {
        av_frame_free(&kept);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
    }
};

// As many decoding threads as the machine has cores for large pictures (the library's default is
// one); small ones decode faster than threads start.
bool useAllCores(AVCodecContext* context)
{
    context->thread_count = context->width * context->height >= 640 * 360 ? 0 : 1;
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    return true;
}

QString failed(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(text));
}

// The frame's pixels as 32-bit RGB, fitted inside `maxSize` by `maxSize` (0: full size), upright.
bool picture(const AVFrame* frame, int maxSize, double rotation, QImage* into)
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
        sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), width, height, AV_PIX_FMT_RGB32,
                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!scaler)
        return false;
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    const int rows = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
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

} // namespace

bool movieFrame(const QString& path, double seconds, double tolerance, int maxSize, QImage* into, double* actual,
                QString* failure)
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
    if (!codec || !decoder.packet || !decoder.frame || !decoder.kept ||
        !(decoder.context = avcodec_alloc_context3(codec)) ||
        avcodec_parameters_to_context(decoder.context, stream->codecpar) < 0 || !useAllCores(decoder.context) ||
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
    const double early = std::max(0.0, seconds - tolerance);
    const int64_t target = int64_t(std::floor((early + origin) / base));
    if (av_seek_frame(input.context, index, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(input.context, index, 0, AVSEEK_FLAG_BACKWARD);

    // The frame on screen at `seconds` is the last one shown at or before it; with a tolerance the
    // first frame within it will do.
    constexpr double tick = 1e-6;
    bool haveKept = false;
    double keptTime = 0;
    bool done = false;
    auto take = [&](AVFrame* frame) {
        const int64_t stamp = frame->best_effort_timestamp;
        const double time =
            stamp == AV_NOPTS_VALUE ? keptTime : double(stamp) * stream->time_base.num / stream->time_base.den - origin;
        if (time <= seconds + tick || !haveKept) {
            av_frame_unref(decoder.kept);
            av_frame_move_ref(decoder.kept, frame);
            const bool after = time > seconds + tick;
            haveKept = true;
            keptTime = time;
            done = after || (tolerance > 0 && time >= seconds - tolerance);
            return;
        }
        av_frame_unref(frame);
        done = true;
    };
    auto drain = [&] {
        int received;
        while (!done && (received = avcodec_receive_frame(decoder.context, decoder.frame)) >= 0)
            take(decoder.frame);
    };
    int read = 0;
    while (!done && (read = av_read_frame(input.context, decoder.packet)) >= 0) {
        if (decoder.packet->stream_index == index && avcodec_send_packet(decoder.context, decoder.packet) >= 0)
            drain();
        av_packet_unref(decoder.packet);
    }
    if (!done) {
        avcodec_send_packet(decoder.context, nullptr);
        drain();
    }
    if (!haveKept) {
        *failure = read < 0 && read != AVERROR_EOF ? failed("The movie cannot be read", read)
                                                   : QStringLiteral("The movie has no frame there.");
        return false;
    }
    if (!picture(decoder.kept, maxSize, streamRotation(stream), into)) {
        *failure = QStringLiteral("The frame cannot be converted.");
        return false;
    }
    *actual = std::max(0.0, keptTime);
    return true;
}

} // namespace media
