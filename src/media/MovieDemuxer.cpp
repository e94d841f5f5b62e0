// Movies, on FFmpeg's demuxer: local files only (no network protocols, no external references, no
// playlists).

#include "media/MediaFunctions.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>
#include <cstring>
#include <string_view>

namespace media {

namespace {

struct Input {
    AVFormatContext* context = nullptr;
    ~Input() { avformat_close_input(&context); }
};

} // namespace

bool movieFirstVideo(const QString& path, QSize* size, double* rotation)
{
    Input input;
    AVDictionary* options = nullptr;
    // A movie may name other files or URLs; only the file itself is read.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    const QByteArray local = path.toUtf8();
    const int opened = avformat_open_input(&input.context, local.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    const char* format = input.context->iformat ? input.context->iformat->name : "";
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
    for (unsigned i = 0; i < input.context->nb_streams; ++i) {
        const AVStream* stream = input.context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0)
            return false;
        *size = QSize(stream->codecpar->width, stream->codecpar->height);
        *rotation = 0;
        size_t bytes = 0;
        const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &bytes);
        if (matrix && bytes >= 9 * sizeof(int32_t)) {
            const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
            if (std::isfinite(degrees))
                *rotation = degrees;
        }
        return true;
    }
    return false;
}

} // namespace media
