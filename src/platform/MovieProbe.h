#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace plat {

// Reads what a movie file holds without decoding it (FFmpeg's demuxer, local files only: no
// network protocols, no external references, no playlists).
namespace MovieProbe {

struct Video {
    QSize size;          // the coded picture's width and height
    double rotation = 0; // degrees, counter-clockwise, from the track's display matrix
};

// The first video track that is not a cover picture; none for anything else or an unreadable file.
std::optional<Video> firstVideo(const QString& path);

} // namespace MovieProbe

} // namespace plat
