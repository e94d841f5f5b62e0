#pragma once

#include "platform/Cancellation.h"

#include <QImage>
#include <QList>
#include <QString>

namespace plat {

// Frames of a local movie's first video at several times in one decoding pass (the movie player's
// decoder, in the media module): a group of pictures is decoded once however many of the times
// fall in it. Upright, fitted inside `maxSize` squared (0: full size).
namespace FrameSequence {

// The frame on screen at each time, for times in increasing order; a null image where no frame
// could be decoded. Stops with plat::Cancelled once cancelled.
QList<QImage> frames(const QString& path, const QList<double>& times, int maxSize,
                     const Cancellation& cancellation = {});

} // namespace FrameSequence

} // namespace plat
