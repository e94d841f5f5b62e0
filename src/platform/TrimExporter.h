#pragma once

#include "platform/Cancellation.h"
#include "platform/MovieError.h"

#include <QString>

namespace plat {

// Writes a range of a local movie as a new MPEG-4 movie (FFmpeg, in the media module): the video is
// encoded anew (H.264 through libx264 where installed, else MPEG-4 Part 2) so that its first frame
// is the one on screen at the start; the sound is copied as it is, the picture keeps its turn.
namespace TrimExporter {

// Writes the range to `target`, a new file's path in a folder of the caller's. Throws MovieError, or
// plat::Cancelled once `cancellation` is cancelled; `target` may then hold a partial file.
void write(const QString& source, double start, double end, const QString& target,
           const Cancellation& cancellation = {});

} // namespace TrimExporter

} // namespace plat
