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
