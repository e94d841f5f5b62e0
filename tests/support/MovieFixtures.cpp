/*
 * Writes small video and sound files through FFmpeg, so that tests read real containers. Two
 * writers put blank packets straight into an MP4, while the others encode coloured pictures or
 * silence and pass the results to the muxer through drain. They share one order: allocate the
 * output, add the streams, open the file, write the header, the packets and last the trailer. A
 * failing step returns false, and the Output and Encoder destructors release what was made up to
 * then; a partly written file may stay on disk.
 */
#include "support/MovieFixtures.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cstring>

namespace testsupport::movies {

namespace {

// Owns the muxer and its open file, so the writers can return early at any step.
struct Output {
    AVFormatContext* context = nullptr;
    ~Output()
    {
        if (!context)
            return;
        // The file has to be closed first, since freeing the context does not close it and would
        // lose the pointer to it.
        if (context->pb)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};

} // namespace

bool writeTurned(const QString& path, QSize size, double degrees)
{
    Output output;
    const QByteArray local = path.toUtf8();
    if (avformat_alloc_output_context2(&output.context, nullptr, "mp4", local.constData()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(output.context, nullptr);
    if (!stream)
        return false;
    stream->time_base = {1, 25};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    stream->codecpar->width = size.width();
    stream->codecpar->height = size.height();
    // The display matrix is nine 32-bit numbers stored beside the stream. The memory belongs to
    // the stream, so it is not freed here, and it must be filled before the header is written.
    auto* matrix =
        reinterpret_cast<int32_t*>(av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
    if (!matrix)
        return false;
    av_display_rotation_set(matrix, degrees);
    if (avio_open(&output.context->pb, local.constData(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(output.context, nullptr) < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    if (!packet || av_new_packet(packet, 16) < 0) {
        // av_packet_free accepts a null packet, so one branch serves both failures.
        av_packet_free(&packet);
        return false;
    }
    // The payload is 16 zero bytes and no picture, so the file is fit for reading its size and
    // rotation, not for decoding frames.
    std::memset(packet->data, 0, 16);
    packet->stream_index = stream->index;
    packet->pts = packet->dts = 0;
    packet->duration = 1;
    packet->flags |= AV_PKT_FLAG_KEY;
    const bool written = av_interleaved_write_frame(output.context, packet) >= 0;
    av_packet_free(&packet);
    // An MP4 gets its index with the trailer, so a file is usable only when this last call
    // succeeds too.
    return written && av_write_trailer(output.context) >= 0;
}

} // namespace testsupport::movies

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace testsupport::movies {

namespace {

struct Encoder {
    AVCodecContext* context = nullptr;
    // Works for an encoder that was never allocated as well: FFmpeg does nothing with a null
    // context.
    ~Encoder() { avcodec_free_context(&context); }
};

// Moves the packets that the encoder has ready into the file. It has to run after each frame sent,
// and once more after the null frame that ends the stream, or pictures held back by the encoder
// would be missing.
bool drain(AVCodecContext* encoder, AVFormatContext* output, AVStream* stream)
{
    AVPacket* packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok) {
        const int received = avcodec_receive_packet(encoder, packet);
        // Neither is an error: EAGAIN means that the encoder wants another frame first, EOF that
        // it has been emptied.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            break;
        if (received < 0) {
            ok = false;
            break;
        }
        packet->stream_index = stream->index;
        // Every picture lasts one frame; without it the last one would end where it begins.
        if (packet->duration == 0 && encoder->codec_type == AVMEDIA_TYPE_VIDEO)
            packet->duration = 1;
        // The muxer may choose another time base when it writes the header, so times are converted
        // at this point: packet 3 at 1/25 becomes 1536 at 1/12800. The duration above is in the
        // encoder's units and so must be set before.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        // The muxer takes over the packet's data and leaves the packet blank, ready for the next
        // round of the loop.
        ok = av_interleaved_write_frame(output, packet) >= 0;
    }
    av_packet_free(&packet);
    return ok;
}

void fill(AVFrame* frame, QColor colour)
{
    // BT.601 conversion to the limited range, where luma runs from 16 to 235. Pure red gives Y 81,
    // U 90 and V 240.
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    const int y = int(std::lround(16 + 65.481 * r + 128.553 * g + 24.966 * b));
    const int u = int(std::lround(128 - 37.797 * r - 74.203 * g + 112.0 * b));
    const int v = int(std::lround(128 + 112.0 * r - 93.786 * g - 18.214 * b));
    for (int row = 0; row < frame->height; ++row)
        std::memset(frame->data[0] + row * frame->linesize[0], y, size_t(frame->width));
    // In 4:2:0 the two colour planes have half the width and half the height: a 64 × 48 frame has
    // 32 × 24 samples in each.
    for (int row = 0; row < frame->height / 2; ++row) {
        std::memset(frame->data[1] + row * frame->linesize[1], u, size_t(frame->width / 2));
        std::memset(frame->data[2] + row * frame->linesize[2], v, size_t(frame->width / 2));
    }
}

bool openAudio(Encoder* encoder, AVFormatContext* output, AVStream** stream)
{
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!aac || !(encoder->context = avcodec_alloc_context3(aac)))
        return false;
    AVCodecContext* context = encoder->context;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = 44100;
    av_channel_layout_default(&context->ch_layout, 1);
    context->bit_rate = 64000;
    // One tick is one sample, which lets writeSilence use its sample count as the timestamp.
    context->time_base = {1, 44100};
    // Some containers, MP4 among them, keep the codec's setup in the file header. The flag has to
    // be set before the encoder is opened, as the setup data is made there.
    if (output->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, aac, nullptr) < 0)
        return false;
    *stream = avformat_new_stream(output, nullptr);
    // Copied from the opened encoder, because the setup data is not there earlier. On failure the
    // context stays with the caller's Encoder, which frees it.
    if (!*stream || avcodec_parameters_from_context((*stream)->codecpar, context) < 0)
        return false;
    (*stream)->time_base = context->time_base;
    return true;
}

// Silence up to `seconds`, from sample `*written` on.
bool writeSilence(AVCodecContext* encoder, AVFormatContext* output, AVStream* stream, double seconds, int64_t* written,
                  bool flush)
{
    AVFrame* frame = av_frame_alloc();
    bool ok = frame != nullptr;
    // Whole frames are written until the time is covered, so the sound may run a little past it.
    // At 25 pictures a second the first ends at sample 1764, which takes two AAC frames of 1024;
    // the next call goes on from 2048.
    while (ok && *written < int64_t(seconds * encoder->sample_rate)) {
        // The unref at the end of the loop clears these fields along with the buffer, so they are
        // set again for each frame.
        frame->format = encoder->sample_fmt;
        frame->nb_samples = encoder->frame_size;
        frame->sample_rate = encoder->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (!ok)
            break;
        av_samples_set_silence(frame->data, 0, frame->nb_samples, encoder->ch_layout.nb_channels,
                               AVSampleFormat(frame->format));
        frame->pts = *written;
        *written += frame->nb_samples;
        ok = avcodec_send_frame(encoder, frame) >= 0 && drain(encoder, output, stream);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    // A null frame tells the encoder that no more will come. It accepts nothing afterwards, so
    // `flush` belongs to the last call only.
    if (ok && flush)
        ok = avcodec_send_frame(encoder, nullptr) >= 0 && drain(encoder, output, stream);
    return ok;
}

} // namespace

QList<QColor> distinctColours(int count)
{
    QList<QColor> colours;
    // Steps of 137 degrees put neighbours far apart on the colour wheel: 0, 137, 274, 51. As 137
    // and 360 share no factor, a hue returns only after 360 colours; the brightness alternates as
    // well.
    for (int i = 0; i < count; ++i)
        colours << QColor::fromHsv((i * 137) % 360, 255, i % 2 ? 160 : 255);
    return colours;
}

bool near(QColor a, QColor b, int tolerance)
{
    // A difference equal to the tolerance still counts as near.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool writeColoured(const QString& path, const Coloured& movie)
{
    Output output;
    const QByteArray local = path.toUtf8();
    // With no format named, FFmpeg picks the container from the path's extension; an unknown one
    // makes the call fail.
    if (avformat_alloc_output_context2(&output.context, nullptr, nullptr, local.constData()) < 0)
        return false;
    // libx264 is asked for by name and may be absent from an FFmpeg build. The codec is then null,
    // and the check below makes the function return false.
    const AVCodec* codec =
        movie.h264 ? avcodec_find_encoder_by_name("libx264") : avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    Encoder video;
    if (!codec || !(video.context = avcodec_alloc_context3(codec)))
        return false;
    AVCodecContext* context = video.context;
    context->width = movie.size.width();
    context->height = movie.size.height();
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, movie.fps};
    context->framerate = {movie.fps, 1};
    context->gop_size = movie.keyEvery;
    context->max_b_frames = movie.h264 ? movie.bFrames : 0;
    if (!movie.h264) {
        // The MPEG-4 encoder gets a fixed, fine quantiser in place of a bit rate, so flat colours
        // come back close to those put in.
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 2;
    }
    if (output.context->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (movie.h264)
        av_dict_set(&options, "crf", "10", 0);
    // Every frame is a new colour: without these, the encoder would start a new scene at each.
    if (movie.h264 && movie.bFrames > 0)
        av_dict_set(&options, "x264-params", "b-adapt=0:scenecut=0", 0);
    const int opened = avcodec_open2(context, codec, &options);
    // Freed before the result is looked at, since FFmpeg leaves options it did not use in the
    // dictionary, on success as on failure.
    av_dict_free(&options);
    if (opened < 0)
        return false;
    AVStream* stream = avformat_new_stream(output.context, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, context) < 0)
        return false;
    stream->time_base = context->time_base;
    if (movie.degrees != 0) {
        auto* matrix =
            reinterpret_cast<int32_t*>(av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (!matrix)
            return false;
        av_display_rotation_set(matrix, movie.degrees);
    }
    Encoder audio;
    AVStream* audioStream = nullptr;
    // The sound stream has to be added before the header is written, because the header lists the
    // streams.
    if (movie.audio && !openAudio(&audio, output.context, &audioStream))
        return false;
    if (avio_open(&output.context->pb, local.constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.context, nullptr) < 0)
        return false;
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return false;
    frame->format = context->pix_fmt;
    frame->width = context->width;
    frame->height = context->height;
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    int64_t samples = 0;
    for (qsizetype i = 0; ok && i < movie.colours.size(); ++i) {
        // The encoder may still hold the previous picture's buffer. This gives the frame a buffer
        // of its own in that case; painting without it could change a picture not yet encoded.
        ok = av_frame_make_writable(frame) >= 0;
        if (!ok)
            break;
        fill(frame, movie.colours[i]);
        // The time base is one picture, so the index is the timestamp.
        frame->pts = i;
        ok = avcodec_send_frame(context, frame) >= 0 && drain(context, output.context, stream);
        // Sound is written up to the end of the picture just sent, which keeps the two streams
        // level in the file. `samples` carries the position from one call to the next.
        if (ok && audioStream)
            ok = writeSilence(audio.context, output.context, audioStream, double(i + 1) / movie.fps, &samples, false);
    }
    av_frame_free(&frame);
    // Empties the video encoder; pictures held back for reordering, as with B-frames, come out
    // here.
    ok = ok && avcodec_send_frame(context, nullptr) >= 0 && drain(context, output.context, stream);
    if (ok && audioStream)
        ok = writeSilence(audio.context, output.context, audioStream, double(movie.colours.size()) / movie.fps,
                          &samples, true);
    return ok && av_write_trailer(output.context) >= 0;
}

bool writeTagged(const QString& path, QSize size, int codec, const char* tag)
{
    Output output;
    const QByteArray local = path.toUtf8();
    if (avformat_alloc_output_context2(&output.context, nullptr, "mp4", local.constData()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(output.context, nullptr);
    if (!stream)
        return false;
    stream->time_base = {1, 25};
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = AVCodecID(codec);
    // Sets the four-character code in the file apart from the codec id. `tag` must have at least
    // four characters, as they are read without a check.
    stream->codecpar->codec_tag = MKTAG(tag[0], tag[1], tag[2], tag[3]);
    stream->codecpar->width = size.width();
    stream->codecpar->height = size.height();
    if (avio_open(&output.context->pb, local.constData(), AVIO_FLAG_WRITE) < 0)
        return false;
    AVDictionary* options = nullptr;
    // Lets the muxer accept codecs whose support in the container it counts as experimental; it
    // would refuse the header otherwise.
    av_dict_set(&options, "strict", "experimental", 0);
    const int header = avformat_write_header(output.context, &options);
    av_dict_free(&options);
    if (header < 0)
        return false;
    AVPacket* packet = av_packet_alloc();
    bool written = packet && av_new_packet(packet, 16) >= 0;
    for (int i = 0; written && i < 25; ++i) {
        // The first payload was allocated before the loop. Later rounds need a new one, because
        // writing hands the previous one to the muxer.
        if (i > 0)
            written = av_new_packet(packet, 16) >= 0;
        if (!written)
            break;
        std::memset(packet->data, 0, 16);
        packet->stream_index = stream->index;
        packet->pts = packet->dts = i;
        packet->duration = 1;
        packet->flags |= AV_PKT_FLAG_KEY;
        written = av_interleaved_write_frame(output.context, packet) >= 0;
    }
    av_packet_free(&packet);
    return written && av_write_trailer(output.context) >= 0;
}

bool writeSoundWithCover(const QString& path)
{
    Output output;
    const QByteArray local = path.toUtf8();
    if (avformat_alloc_output_context2(&output.context, nullptr, "matroska", local.constData()) < 0)
        return false;
    Encoder audio;
    AVStream* audioStream = nullptr;
    if (!openAudio(&audio, output.context, &audioStream))
        return false;
    QImage cover(32, 32, QImage::Format_RGB32);
    cover.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cover.save(&buffer, "PNG");
    AVStream* attachment = avformat_new_stream(output.context, nullptr);
    if (!attachment)
        return false;
    attachment->codecpar->codec_type = AVMEDIA_TYPE_ATTACHMENT;
    attachment->codecpar->codec_id = AV_CODEC_ID_PNG;
    // The attachment's bytes travel as the stream's extradata. They must come from FFmpeg's
    // allocator, as the stream frees them, and need the zeroed padding that FFmpeg may read past
    // the end.
    attachment->codecpar->extradata =
        static_cast<uint8_t*>(av_mallocz(size_t(bytes.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!attachment->codecpar->extradata)
        return false;
    std::memcpy(attachment->codecpar->extradata, bytes.constData(), size_t(bytes.size()));
    // The size leaves the padding out, so only the PNG itself is stored.
    attachment->codecpar->extradata_size = int(bytes.size());
    // The Matroska muxer looks for a name and a type on an attachment when it writes the header,
    // so both are set before that.
    av_dict_set(&attachment->metadata, "filename", "cover.png", 0);
    av_dict_set(&attachment->metadata, "mimetype", "image/png", 0);
    if (avio_open(&output.context->pb, local.constData(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.context, nullptr) < 0)
        return false;
    int64_t samples = 0;
    // One second is 44100 samples; with frames of 1024 that takes 44 of them, 45056 samples. This
    // single call also flushes, so the trailer can follow directly.
    return writeSilence(audio.context, output.context, audioStream, 1.0, &samples, true) &&
           av_write_trailer(output.context) >= 0;
}

} // namespace testsupport::movies
