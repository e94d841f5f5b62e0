// Trims of a movie, re-encoded so that the first frame is the one on screen at the start: FFmpeg's
// decoders, scaler and encoders (H.264 through libx264 where installed, else MPEG-4 Part 2), the
// sound copied as it is.

#include "media/MediaFunctions.h"
#include "media/MovieInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>

namespace media {

namespace {

// The encoder's clock, 60,000 ticks a second, in which common frame rates come out whole: a frame
// lasts 2000 ticks at 30 per second, 2400 at 25 and 2002 at 30000/1001.
constexpr AVRational timescale{1, 60'000};

// Owns the file being written. Freeing the context does not close its file, so the destructor
// closes that first.
struct Output {
    AVFormatContext* context = nullptr;
    ~Output()
    {
        if (!context)
            return;
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

// Everything the trim allocates for coding. The initializers cannot report a failed allocation, so
// run() checks the pointers before use. The free functions accept null, so a trim that stops
// halfway is cleaned up as well.
struct Coders {
    AVCodecContext* decoder = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVPacket* encoded = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* held = av_frame_alloc();
    AVFrame* converted = av_frame_alloc();
    ~Coders()
    {
        av_frame_free(&converted);
        av_frame_free(&held);
        av_frame_free(&frame);
        av_packet_free(&encoded);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&encoder);
        avcodec_free_context(&decoder);
    }
};

QString failed(const char* what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QStringLiteral("%1 (%2).").arg(QLatin1String(what), QString::fromUtf8(text));
}

// One trim, good for a single run(), since its state is never reset. m_start and m_end are seconds
// from the beginning of the movie, whatever its first time stamp is.
class Trim {
public:
    Trim(double start, double end, const std::atomic_bool* cancelled, QString* failure)
        : m_start(start), m_end(end), m_cancelled(cancelled), m_failure(failure)
    {
    }

    bool run(const QString& path, const QString& target);

private:
    bool fail(QString message)
    {
        *m_failure = std::move(message);
        return false;
    }
    bool openVideo(AVStream* in);
    bool openOutput(const QString& target, AVStream* video, AVStream* audio);
    bool frameArrived(AVFrame* frame);
    bool encode(AVFrame* frame, double time);
    bool drainEncoder(bool flush);
    bool copyAudio(AVPacket* packet);

    double m_start;
    double m_end;
    const std::atomic_bool* m_cancelled;
    QString* m_failure;
    MovieInput m_input;
    Output m_output;
    Coders m_coders;
    int m_videoIn = -1;
    int m_audioIn = -1;
    AVStream* m_videoOut = nullptr;
    AVStream* m_audioOut = nullptr;
    // The container's own start time in seconds. It is taken off every stamp before a comparison
    // with m_start or m_end.
    double m_origin = 0;
    // True while m_coders.held has a picture that still waits to be written.
    bool m_holding = false;
    double m_heldTime = 0;
    // The stamp last given to the encoder. -1 means no frame yet: it lets the first one be 0 and
    // tells run() that the range was empty.
    int64_t m_lastPts = -1;
    bool m_finished = false;
};

// Opens decoder and encoder and prepares the one picture that all frames are converted into.
// m_output.context must exist already, because its format decides an encoder flag.
bool Trim::openVideo(AVStream* in)
{
    const AVCodec* decoder = avcodec_find_decoder(in->codecpar->codec_id);
    if (!decoder || !(m_coders.decoder = avcodec_alloc_context3(decoder)) ||
        avcodec_parameters_to_context(m_coders.decoder, in->codecpar) < 0)
        return fail(QStringLiteral("The movie’s video cannot be decoded."));
    // As many decoding threads as the machine has cores for large pictures (the library's default is
    // one); small ones decode faster than threads start.
    m_coders.decoder->thread_count = in->codecpar->width * in->codecpar->height >= 640 * 360 ? 0 : 1;
    m_coders.decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(m_coders.decoder, decoder, nullptr) < 0)
        return fail(QStringLiteral("The movie’s video cannot be decoded."));
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder || !(m_coders.encoder = avcodec_alloc_context3(encoder)))
        return fail(QStringLiteral("No video encoder is available."));
    AVCodecContext* context = m_coders.encoder;
    // 4:2:0 needs even sides.
    context->width = std::max(2, in->codecpar->width & ~1);
    // Clearing the lowest bit rounds an odd side down, 1081 to 1080. A side of 1 would become 0,
    // hence the minimum of 2.
    context->height = std::max(2, in->codecpar->height & ~1);
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = timescale;
    // Only a nominal rate, with 25 standing in when the movie states none; the frames' times come
    // from their stamps.
    context->framerate = in->avg_frame_rate.num > 0 ? in->avg_frame_rate : AVRational{25, 1};
    context->sample_aspect_ratio = in->codecpar->sample_aspect_ratio;
    context->color_range = AVCOL_RANGE_MPEG;
    // Such formats, MP4 among them, keep the codec's headers once in the file header. The encoder
    // has to know before it is opened.
    if (m_output.context->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (std::strcmp(encoder->name, "libx264") == 0) {
        av_dict_set(&options, "crf", "18", 0);
        av_dict_set(&options, "preset", "fast", 0);
    } else {
        // Without a constant-quality setting, the encoder gets twice the source's bit rate but at
        // least 2 Mbit/s: 3 Mbit/s becomes 6, while 800 kbit/s, or an unknown rate of 0, becomes
        // 2.
        context->bit_rate = std::max<int64_t>(in->codecpar->bit_rate * 2, 2'000'000);
    }
    const int opened = avcodec_open2(context, encoder, &options);
    // Opening leaves the options it did not use in the dictionary, so it is freed whether or not
    // that worked.
    av_dict_free(&options);
    if (opened < 0)
        return fail(failed("The trim’s video cannot be encoded", opened));
    m_coders.converted->format = context->pix_fmt;
    m_coders.converted->width = context->width;
    m_coders.converted->height = context->height;
    // The buffer is sized from the format, width and height, which must therefore be set first.
    if (av_frame_get_buffer(m_coders.converted, 0) < 0)
        return fail(QStringLiteral("Not enough memory for the trim."));
    return true;
}

// Sets up the streams and writes the header. The order matters: the container format is needed by
// openVideo, the opened encoder supplies the video stream's parameters, and all streams must exist
// before the header is written.
bool Trim::openOutput(const QString& target, AVStream* video, AVStream* audio)
{
    const QByteArray local = target.toUtf8();
    if (avformat_alloc_output_context2(&m_output.context, nullptr, "mp4", local.constData()) < 0)
        return fail(QStringLiteral("The trim cannot be written as MPEG-4."));
    // The sound is not re-encoded, so the container must take its codec as it is. Only 1 means
    // yes; 0 is no and a negative result is unknown.
    if (audio && avformat_query_codec(m_output.context->oformat, audio->codecpar->codec_id, FF_COMPLIANCE_NORMAL) != 1)
        return fail(QStringLiteral("The movie’s sound cannot be kept in an MPEG-4 trim."));
    if (!openVideo(video))
        return false;
    m_videoOut = avformat_new_stream(m_output.context, nullptr);
    if (!m_videoOut || avcodec_parameters_from_context(m_videoOut->codecpar, m_coders.encoder) < 0)
        return fail(QStringLiteral("Not enough memory for the trim."));
    m_videoOut->time_base = m_coders.encoder->time_base;
    // The picture keeps its turn.
    size_t bytes = 0;
    // Frames are encoded as they are stored, unturned, so a player needs the matrix to show them
    // upright. It has nine 32-bit numbers; shorter data is ignored.
    if (const uint8_t* matrix = av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, &bytes);
        matrix && bytes >= 9 * sizeof(int32_t)) {
        uint8_t* copy = av_stream_new_side_data(m_videoOut, AV_PKT_DATA_DISPLAYMATRIX, bytes);
        if (copy)
            std::memcpy(copy, matrix, bytes);
    }
    if (audio) {
        m_audioOut = avformat_new_stream(m_output.context, nullptr);
        if (!m_audioOut || avcodec_parameters_copy(m_audioOut->codecpar, audio->codecpar) < 0)
            return fail(QStringLiteral("Not enough memory for the trim."));
        // The tag may belong to the source's container; 0 lets the muxer choose its own.
        m_audioOut->codecpar->codec_tag = 0;
        m_audioOut->time_base = audio->time_base;
    }
    // The target is first touched here, so a movie refused by the checks above leaves an existing
    // file as it was.
    int result = avio_open(&m_output.context->pb, local.constData(), AVIO_FLAG_WRITE);
    // The muxer may replace the streams' time bases while writing the header, which is why packets
    // are rescaled before each write.
    if (result >= 0)
        result = avformat_write_header(m_output.context, nullptr);
    if (result < 0)
        return fail(failed("The trim cannot be written", result));
    return true;
}

// Writes out the packets the encoder has ready. EAGAIN means it wants more frames first and EOF
// that it is finished; both are success. With `flush`, a null frame ends the input, and no frame
// may be sent afterwards.
bool Trim::drainEncoder(bool flush)
{
    if (flush)
        avcodec_send_frame(m_coders.encoder, nullptr);
    for (;;) {
        const int received = avcodec_receive_packet(m_coders.encoder, m_coders.encoded);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return fail(failed("The trim’s video cannot be encoded", received));
        m_coders.encoded->stream_index = m_videoOut->index;
        av_packet_rescale_ts(m_coders.encoded, m_coders.encoder->time_base, m_videoOut->time_base);
        // The muxer takes over the packet's data and leaves the packet blank, ready for the next
        // receive.
        const int written = av_interleaved_write_frame(m_output.context, m_coders.encoded);
        if (written < 0)
            return fail(failed("The trim cannot be written", written));
    }
}

// Converts the frame to the encoder's size and format, stamps it and writes whatever packets
// result. `time` is on the movie's clock; the trim's own starts at m_start.
bool Trim::encode(AVFrame* frame, double time)
{
    if (!m_coders.scaler)
        m_coders.scaler =
            sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), m_coders.encoder->width,
                           m_coders.encoder->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    // The encoder may still hold the previous picture's buffer. Making the frame writable gives it
    // a new buffer in that case, so the earlier picture is not overwritten.
    if (!m_coders.scaler || av_frame_make_writable(m_coders.converted) < 0 ||
        sws_scale(m_coders.scaler, frame->data, frame->linesize, 0, frame->height, m_coders.converted->data,
                  m_coders.converted->linesize) <= 0)
        return fail(QStringLiteral("The movie’s frames cannot be converted."));
    // With a start of 10 s, a frame at 10.5 s gets 30,000. The encoder needs rising stamps, so a
    // frame that lands on the tick of the last one, or before it, gets the next tick.
    const int64_t pts =
        std::max<int64_t>(m_lastPts + 1, std::llround(std::max(0.0, time - m_start) / av_q2d(timescale)));
    m_lastPts = pts;
    m_coders.converted->pts = pts;
    const int sent = avcodec_send_frame(m_coders.encoder, m_coders.converted);
    if (sent < 0)
        return fail(failed("The trim’s video cannot be encoded", sent));
    return drainEncoder(false);
}

// The frame on screen at the start is the last one at or before it: it is held until a later frame
// shows it was the last, then written at time 0.
bool Trim::frameArrived(AVFrame* frame)
{
    const int64_t stamp = frame->best_effort_timestamp;
    const AVRational base = m_input.context->streams[m_videoIn]->time_base;
    // A stamp of 135,000 in a base of 1/90,000 is 1.5 s; with an origin of 0.5 s the frame is at
    // 1.0 s.
    const double time = stamp == AV_NOPTS_VALUE ? m_heldTime : double(stamp) * base.num / base.den - m_origin;
    // A microsecond of tolerance, so that rounding in the doubles does not put a frame on the
    // wrong side of a limit.
    constexpr double tick = 1e-6;
    if (time <= m_start + tick) {
        // Moving a reference overwrites the target without freeing it, so the picture held before
        // must be released first.
        av_frame_unref(m_coders.held);
        av_frame_move_ref(m_coders.held, frame);
        m_holding = true;
        m_heldTime = time;
        return true;
    }
    // With a start of 1.02 s and 30 frames a second, the frame at 1.000 is held. The one at 1.033
    // shows it was the last, so the held one is written at 0 and the new one at tick 800.
    if (m_holding) {
        m_holding = false;
        if (!encode(m_coders.held, m_start))
            return false;
        av_frame_unref(m_coders.held);
    }
    // The end is exclusive. The held frame has been written by now, so a range that falls between
    // two frames still yields one picture.
    if (time >= m_end - tick) {
        m_finished = true;
        av_frame_unref(frame);
        return true;
    }
    const bool encoded = encode(frame, time);
    av_frame_unref(frame);
    return encoded;
}

// Copies a sound packet whole or not at all, by its start time. Packets outside the range, or with
// no stamp, are skipped and count as success.
bool Trim::copyAudio(AVPacket* packet)
{
    const AVStream* in = m_input.context->streams[m_audioIn];
    const double base = av_q2d(in->time_base);
    const int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (stamp == AV_NOPTS_VALUE)
        return true;
    const double time = stamp * base - m_origin;
    if (time < m_start - 1e-6 || time >= m_end)
        return true;
    // The trim's start in the stream's ticks: 2 s with an origin of 0.5 s and a base of 1/48,000
    // is 120,000. Both stamps move by the same amount, which keeps their distance.
    const int64_t shift = std::llround((m_start + m_origin) / base);
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts -= shift;
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts -= shift;
    packet->stream_index = m_audioOut->index;
    // The byte position was that in the source file and means nothing in the new one; -1 is
    // unknown.
    packet->pos = -1;
    av_packet_rescale_ts(packet, in->time_base, m_audioOut->time_base);
    const int written = av_interleaved_write_frame(m_output.context, packet);
    return written >= 0 || fail(failed("The trim cannot be written", written));
}

bool Trim::run(const QString& path, const QString& target)
{
    if (!openMovie(path, &m_input) || avformat_find_stream_info(m_input.context, nullptr) < 0)
        return fail(QStringLiteral("The movie cannot be read."));
    m_videoIn = firstVideoStream(m_input.context);
    if (m_videoIn < 0)
        return fail(QStringLiteral("The movie has no video."));
    // Negative when the movie has no sound; the trim is then made with video alone.
    m_audioIn = av_find_best_stream(m_input.context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (!m_coders.packet || !m_coders.encoded || !m_coders.frame || !m_coders.held || !m_coders.converted)
        return fail(QStringLiteral("Not enough memory for the trim."));
    // The demuxer drops packets of the other streams, so the loop below sees only these two.
    for (unsigned i = 0; i < m_input.context->nb_streams; ++i)
        if (int(i) != m_videoIn && int(i) != m_audioIn)
            m_input.context->streams[i]->discard = AVDISCARD_ALL;
    AVStream* video = m_input.context->streams[m_videoIn];
    if (!openOutput(target, video, m_audioIn >= 0 ? m_input.context->streams[m_audioIn] : nullptr))
        return false;

    m_origin = m_input.context->start_time != AV_NOPTS_VALUE ? double(m_input.context->start_time) / AV_TIME_BASE : 0;
    // Decoding has to begin at a key frame, so the seek goes back to one at or before the start.
    // Frames between it and the start are decoded too, each replacing the held one.
    const int64_t seekTo = int64_t(std::floor((m_start + m_origin) / av_q2d(video->time_base)));
    // Starting from stamp 0 instead only means that more frames are decoded before the range is
    // reached.
    if (av_seek_frame(m_input.context, m_videoIn, seekTo, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(m_input.context, m_videoIn, 0, AVSEEK_FLAG_BACKWARD);

    int read = 0;
    // `read` keeps the last result, which tells the end of the file from an error after the loop.
    while (!m_finished && (read = av_read_frame(m_input.context, m_coders.packet)) >= 0) {
        if (m_cancelled && m_cancelled->load(std::memory_order_relaxed)) {
            av_packet_unref(m_coders.packet);
            return fail(QStringLiteral("The operation was cancelled."));
        }
        bool ok = true;
        if (m_coders.packet->stream_index == m_videoIn) {
            // A packet the decoder refuses is skipped and does not end the trim. One packet may
            // give no frame or several, hence the inner loop.
            if (avcodec_send_packet(m_coders.decoder, m_coders.packet) >= 0)
                while (ok && !m_finished && avcodec_receive_frame(m_coders.decoder, m_coders.frame) >= 0)
                    ok = frameArrived(m_coders.frame);
        } else if (m_coders.packet->stream_index == m_audioIn) {
            ok = copyAudio(m_coders.packet);
        }
        av_packet_unref(m_coders.packet);
        if (!ok)
            return false;
    }
    if (read < 0 && read != AVERROR_EOF)
        return fail(failed("The movie cannot be read", read));
    if (!m_finished) {
        // The file ended before the range did. Decoders hold frames back for reordering and
        // threading; a null packet makes them hand over the rest.
        avcodec_send_packet(m_coders.decoder, nullptr);
        while (!m_finished && avcodec_receive_frame(m_coders.decoder, m_coders.frame) >= 0)
            if (!frameArrived(m_coders.frame))
                return false;
    }
    // No later frame came to release the held one, as when the start lies on or after the last
    // frame. It becomes the last picture written.
    if (m_holding && !encode(m_coders.held, m_start))
        return false;
    if (m_lastPts < 0)
        return fail(QStringLiteral("The range holds no frame."));
    // The encoder's delayed packets must be in the file before the trailer, which completes it.
    if (!drainEncoder(true))
        return false;
    const int trailer = av_write_trailer(m_output.context);
    return trailer >= 0 || fail(failed("The trim cannot be written", trailer));
}

} // namespace

// Blocks until the trim is done. `cancelled` may be null; otherwise it is checked once for each
// packet read, so another thread can stop the work.
bool movieTrim(const QString& path, double start, double end, const QString& target, const std::atomic_bool* cancelled,
               QString* failure)
{
    Trim trim(start, end, cancelled, failure);
    return trim.run(path, target);
}

} // namespace media
