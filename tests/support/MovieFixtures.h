#pragma once

#include <QSize>
#include <QString>

// Movie files made by the tests with FFmpeg's muxer.
namespace testsupport::movies {

// Writes an MPEG-4 movie at `path` holding one video track of the coded `size`, whose display matrix
// turns it by `degrees` (counter-clockwise). Its one frame is not a decodable picture: only what a
// reader of the header sees is real. False when FFmpeg could not write it.
bool writeTurned(const QString& path, QSize size, double degrees);

} // namespace testsupport::movies

#include <QColor>
#include <QList>

namespace testsupport::movies {

// A real movie, every frame one flat colour, encoded with FFmpeg (MPEG-4 Part 2 at a fine quantizer,
// or H.264 through libx264), with a key frame every `keyEvery` frames so that exact frames need
// decoding from an earlier key frame.
struct Coloured {
    QSize size{64, 48};
    int fps = 25;
    QList<QColor> colours; // one per frame, in order
    double degrees = 0;    // the display matrix's turn, counter-clockwise
    bool audio = false;    // a silent AAC track as long as the video
    int keyEvery = 10;
    bool h264 = false;
    // H.264 only: this many B-frames between reference frames, always; with two or more, some are
    // no reference to any other (decoding order then differs from showing order).
    int bFrames = 0;
};
bool writeColoured(const QString& path, const Coloured& movie);

// `count` colours far apart from one another, so that a frame's colour tells which frame it is.
QList<QColor> distinctColours(int count);
// Whether two colours are the same within what encoding changes.
bool near(QColor a, QColor b, int tolerance = 24);

// An MPEG-4 movie whose one video track says it is coded with `codec` under the sample entry `tag`
// (four characters); only its header is real.
bool writeTagged(const QString& path, QSize size, int codec, const char* tag);

// A Matroska file of AAC sound with a cover picture and no video.
bool writeSoundWithCover(const QString& path);

} // namespace testsupport::movies
