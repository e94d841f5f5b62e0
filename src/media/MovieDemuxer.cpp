// Movies, on FFmpeg's demuxer: local files only (no network protocols, no external references, no
// playlists).

#include "media/MediaFunctions.h"
#include "media/MovieInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/display.h>
}

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace media {

bool openMovie(const QString& path, MovieInput* input)
{
    AVDictionary* options = nullptr;
    // A movie may name other files or URLs; only the file itself is read.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    const QByteArray local = path.toUtf8();
    const int opened = avformat_open_input(&input->context, local.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    const char* format = input->context->iformat ? input->context->iformat->name : "";
    if (std::strstr(format, "hls") || std::strstr(format, "concat"))
        return false;
    // Still pictures and text that FFmpeg would play as video (by extension or content) are no
    // movies: their pictures are measured as images or not at all.
    const std::string_view name(format);
    if (name.starts_with("image2") || name.ends_with("_pipe"))
        return false;
    for (const char* text : {"tty", "bin", "xbin", "adf", "idf"})
        if (name == text)
            return false;
    return true;
}

int firstVideoStream(const AVFormatContext* context)
{
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return int(i);
    }
    return -1;
}

double streamRotation(const AVStream* stream)
{
    size_t bytes = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &bytes);
    if (!matrix || bytes < 9 * sizeof(int32_t))
        return 0;
    const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    return std::isfinite(degrees) ? degrees : 0;
}

bool movieFirstVideo(const QString& path, QSize* size, double* rotation)
{
    MovieInput input;
    if (!openMovie(path, &input))
        return false;
    const int index = firstVideoStream(input.context);
    if (index < 0)
        return false;
    const AVStream* stream = input.context->streams[index];
    if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0)
        return false;
    *size = QSize(stream->codecpar->width, stream->codecpar->height);
    *rotation = streamRotation(stream);
    return true;
}

namespace {

quint32 fourCharacters(const char (&text)[5])
{
    return quint32(quint8(text[0])) << 24 | quint32(quint8(text[1])) << 16 | quint32(quint8(text[2])) << 8 |
           quint32(quint8(text[3]));
}

// The sample description's four characters, first character most significant; where the container
// keeps none (Matroska, WebM), the one an MPEG-4 file would give the codec.
quint32 codecCode(const AVCodecParameters* codec)
{
    if (codec->codec_tag) {
        const quint32 tag = codec->codec_tag;
        return (tag & 0xff) << 24 | ((tag >> 8) & 0xff) << 16 | ((tag >> 16) & 0xff) << 8 | (tag >> 24);
    }
    switch (codec->codec_id) {
    case AV_CODEC_ID_H264:
        return fourCharacters("avc1");
    case AV_CODEC_ID_HEVC:
        return fourCharacters("hvc1");
    case AV_CODEC_ID_AV1:
        return fourCharacters("av01");
    case AV_CODEC_ID_VP9:
        return fourCharacters("vp09");
    case AV_CODEC_ID_VP8:
        return fourCharacters("vp08");
    case AV_CODEC_ID_MPEG4:
        return fourCharacters("mp4v");
    default:
        return 0;
    }
}

} // namespace

bool movieFacts(const QString& path, QuorvaMovieFacts* facts)
{
    MovieInput input;
    if (!openMovie(path, &input))
        return false;
    // Only fills in what the header leaves out; a track it cannot decode keeps what the header says.
    avformat_find_stream_info(input.context, nullptr);
    *facts = {};
    for (unsigned i = 0; i < input.context->nb_streams; ++i)
        if (input.context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            facts->hasAudio = true;
    const int index = firstVideoStream(input.context);
    facts->duration = std::numeric_limits<double>::quiet_NaN();
    if (input.context->duration != AV_NOPTS_VALUE)
        facts->duration = double(input.context->duration) / AV_TIME_BASE;
    if (index < 0)
        return true;
    const AVStream* stream = input.context->streams[index];
    const AVCodecParameters* codec = stream->codecpar;
    facts->hasVideo = true;
    facts->decodable = avcodec_find_decoder(codec->codec_id) != nullptr;
    if (!std::isfinite(facts->duration) && stream->duration != AV_NOPTS_VALUE)
        facts->duration = double(stream->duration) * av_q2d(stream->time_base);
    facts->size = QSize(codec->width, codec->height);
    facts->rotation = streamRotation(stream);
    facts->codec = codecCode(codec);
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        facts->fps = float(av_q2d(stream->avg_frame_rate));
    facts->bitsPerSecond = codec->bit_rate > 0 ? float(codec->bit_rate) : 0.0F;
    return true;
}

} // namespace media
