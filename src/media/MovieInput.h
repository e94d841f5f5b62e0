#pragma once

// What every movie reader of the module shares: opening a local file only, and finding its video.

extern "C" {
#include <libavformat/avformat.h>
}

#include <QString>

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

// Degrees, counter-clockwise, from the stream's display matrix; 0 without one.
double streamRotation(const AVStream* stream);

} // namespace media
