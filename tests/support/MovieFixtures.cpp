#include "support/MovieFixtures.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cstring>

namespace testsupport::movies {

namespace {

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
        av_packet_free(&packet);
        return false;
    }
    std::memset(packet->data, 0, 16);
    packet->stream_index = stream->index;
    packet->pts = packet->dts = 0;
    packet->duration = 1;
    packet->flags |= AV_PKT_FLAG_KEY;
    const bool written = av_interleaved_write_frame(output.context, packet) >= 0;
    av_packet_free(&packet);
    return written && av_write_trailer(output.context) >= 0;
}

} // namespace testsupport::movies
