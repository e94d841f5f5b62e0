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

// What the file's tracks say of the movie as a whole.
struct Facts {
    double duration = 0;     // seconds; not a number when the file says nothing
    bool hasVideo = false;   // a video track that is not a cover picture (an album's art is none)
    bool decodable = false;  // that track can be decoded here
    QSize size;              // its coded picture's width and height
    double rotation = 0;     // degrees, counter-clockwise, from its display matrix
    quint32 codec = 0;       // its four-character code ('avc1'), first character most significant; 0: none
    float fps = 0;           // its average frame rate; 0 when unknown
    float bitsPerSecond = 0; // its data rate; 0 when unknown
    bool hasAudio = false;
};

// None when the file is no movie FFmpeg can open.
std::optional<Facts> facts(const QString& path);

} // namespace MovieProbe

} // namespace plat
