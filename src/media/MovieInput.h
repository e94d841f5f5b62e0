#pragma once

// What every movie reader of the module shares: opening a local file only, and finding its video.

extern "C" {
#include <libavformat/avformat.h>
}

#include <QString>

class QImage;
struct AVFrame;
struct SwsContext;

namespace media {

struct MovieInput {
    AVFormatContext* context = nullptr;
    MovieInput() = default;
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;
    ~MovieInput() { avformat_close_input(&context); }
};

// Opens a local movie: no network protocols, no external references, no playlists, and no still
// pictures or text that FFmpeg would play as video. False for anything else.
bool openMovie(const QString& path, MovieInput* input);

// The first video stream that is not a cover picture; -1 when there is none.
int firstVideoStream(const AVFormatContext* context);

// The frame's pixels as 32-bit RGB, fitted inside `maxSize` by `maxSize` (0: full size) with the
// scaler `scaling` (SWS_ flags), turned upright by `rotation`. With `reused`, the scaler is kept
// there between calls (and freed by the caller); without, one is made and freed.
bool framePicture(const AVFrame* frame, int maxSize, double rotation, int scaling, SwsContext** reused, QImage* into);

// Degrees, counter-clockwise, from the stream's display matrix; 0 without one.
double streamRotation(const AVStream* stream);

} // namespace media
