#include "platform/MovieProbe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>
#include <cstring>

namespace plat::MovieProbe {

namespace {

struct Input {
    AVFormatContext* context = nullptr;
    ~Input() { avformat_close_input(&context); }
};

} // namespace

std::optional<Video> firstVideo(const QString& path)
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
        return std::nullopt;
    const char* format = input.context->iformat ? input.context->iformat->name : "";
    if (std::strstr(format, "hls") || std::strstr(format, "concat"))
        return std::nullopt;
    for (unsigned i = 0; i < input.context->nb_streams; ++i) {
        const AVStream* stream = input.context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        Video video;
        video.size = QSize(stream->codecpar->width, stream->codecpar->height);
        size_t bytes = 0;
        const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &bytes);
        if (matrix && bytes >= 9 * sizeof(int32_t)) {
            const double degrees = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
            if (std::isfinite(degrees))
                video.rotation = degrees;
        }
        return video;
    }
    return std::nullopt;
}

} // namespace plat::MovieProbe
