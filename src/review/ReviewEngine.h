#pragma once

#include "platform/Cancellation.h"
#include "review/ReviewMovie.h"
#include "review/ReviewOutput.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

struct ReviewInfo;

// The media review's file and media work, without state: collecting movies, writing still frames,
// trims and contact sheets next to nothing they could replace, poster frames, and copying or moving
// picks. Any thread; long work checks its cancellation between steps and stops with plat::Cancelled.
namespace ReviewEngine {

// "01:05", "1:02:05"; with `precise` the milliseconds too ("01:05.250"). Truncated, never rounded.
QString clock(double seconds, bool precise);

struct Collected {
    QList<ReviewMovie> movies; // in the order found
    int skipped = 0;           // chosen files that are no movies, and movies that could not be admitted
};
// The movies among the chosen files and in the chosen folders (their direct, visible entries).
// Throws FileActionError for a chosen item out of scope, or when no movie is found.
Collected collect(const QList<QUrl>& chosen, const plat::Cancellation& cancellation = {});

// Writes the output for a verified movie into `folder` under a new name and returns where. Throws
// FileActionError (the file changed on disk, a bad range...), plat::FileError,
// plat::FrameGrabber::Error or plat::Cancelled; nothing is left in the folder then.
QUrl exportOutput(const ReviewOutput& output, const ReviewMovie& movie, const QUrl& folder,
                  const plat::Cancellation& cancellation = {});

// A poster frame, at most 360 pixels square, near `fraction` (0 … 0.999) of the movie at `asset`.
QImage sample(const QString& asset, double fraction, const plat::Cancellation& cancellation = {});

// The contact sheet of the movie at `asset`: twelve frames with their times under a title.
QImage sheet(const QString& asset, const ReviewInfo& info, const QString& title,
             const plat::Cancellation& cancellation = {});

struct Transfer {
    QHash<QUrl, QUrl> targets;      // every movie done: where it was, where it is now
    std::optional<QString> message; // why the transfer stopped; none when all were done
};
// Copies or moves the movies into `folder` under unused names, verifying each just before it goes.
// Never throws: the first failure stops it and is told in `message`.
Transfer transfer(const QList<ReviewMovie>& movies, const QUrl& folder, bool moving,
                  const plat::Cancellation& cancellation = {});

} // namespace ReviewEngine
