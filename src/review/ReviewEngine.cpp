// The time text, collecting, posters and the transfer of picks.

#include "review/ReviewEngine.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/FrameGrabber.h"
#include "platform/MovieProbe.h"
#include "platform/Text.h"
#include "platform/UTType.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace ReviewEngine {

namespace {

bool isMovie(const QString& name)
{
    const QString extension = QVFiles::path::baseAndExtension(name).second;
    if (extension.isEmpty())
        return false;
    const QString lower = extension.toLower();
    return plat::UTType::isMovieExtension(extension) || lower == QLatin1String("m4v") ||
           lower == QLatin1String("mov") || lower == QLatin1String("mp4");
}

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QString clock(double seconds, bool precise)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    seconds = std::min(seconds, 1'000'000'000.0);
    const auto milliseconds = qint64(seconds * 1000);
    const qint64 hours = milliseconds / 3'600'000;
    const int minutes = int(milliseconds / 60'000 % 60);
    const int wholeSeconds = int(milliseconds / 1000 % 60);
    QString text = hours > 0 ? QString::number(hours) + QLatin1Char(':') : QString();
    text += QString::asprintf("%02d:%02d", minutes, wholeSeconds);
    if (precise)
        text += QString::asprintf(".%03d", int(milliseconds % 1000));
    return text;
}

namespace {

// Adds the movie unless it is there already.
void take(ReviewMovie movie, Collected& collected, QSet<QUrl>& taken)
{
    if (taken.contains(movie.url))
        return;
    taken.insert(movie.url);
    collected.movies.append(std::move(movie));
}

// The visible movies among a folder's direct entries, in Finder's order. Only movies count in a
// folder, so every other entry is judged by its name alone; a movie's metadata is read once, for
// its hidden flag and its admission both. The folder is in scope, so an entry that is no link is
// too, unless its own name says Downloads.
void collectFolder(const QUrl& folder, Collected& collected, QSet<QUrl>& taken, const plat::Cancellation& cancellation)
{
    const QString folderPath = QVFiles::path::of(folder);
    const QString standardized = QVFiles::path::standardized(folderPath);
    std::vector<plat::Files::Entry> movies;
    for (plat::Files::Entry& entry : plat::Files::list(folderPath)) {
        if (entry.name.startsWith(QLatin1Char('.')) || QVFiles::path::hasDownloads(entry.name) || !isMovie(entry.name))
            continue;
        if (entry.type == plat::Files::EntryType::symbolicLink &&
            QVFiles::path::hasDownloads(plat::Files::resolved(QVFiles::path::child(folderPath, entry.name))))
            continue;
        movies.push_back(std::move(entry));
    }
    plat::Text::sortFinderOrder<plat::Files::Entry>(movies, [](const plat::Files::Entry& e) { return e.name; });
    for (const plat::Files::Entry& entry : movies) {
        cancellation.check();
        const QString path = QVFiles::path::child(standardized, entry.name);
        try {
            if (entry.type == plat::Files::EntryType::symbolicLink) {
                if (!plat::FileMeta::isHidden(path))
                    take(ReviewMovie(QUrl::fromLocalFile(path)), collected, taken); // refused: no regular file
                continue;
            }
            const plat::FileMeta meta = plat::FileMeta::read(path);
            if (meta.hidden)
                continue;
            take(ReviewMovie::admitted(QUrl::fromLocalFile(path), meta), collected, taken);
        } catch (const FileActionError&) {
            ++collected.skipped;
        } catch (const plat::FileError&) {
            ++collected.skipped;
        }
    }
}

} // namespace

Collected collect(const QList<QUrl>& chosen, const plat::Cancellation& cancellation)
{
    Collected collected;
    QSet<QUrl> taken;
    for (const QUrl& url : chosen) {
        cancellation.check();
        QVFiles::check(url);
        if (QVFiles::isDirectory(url)) {
            collectFolder(url, collected, taken, cancellation);
            continue;
        }
        if (!isMovie(QVFiles::path::lastName(QVFiles::path::of(url)))) {
            ++collected.skipped;
            continue;
        }
        try {
            take(ReviewMovie(url), collected, taken);
        } catch (const FileActionError&) {
            ++collected.skipped;
        } catch (const plat::FileError&) {
            ++collected.skipped;
        }
    }
    if (collected.movies.isEmpty())
        throw FileActionError(
            QStringLiteral("No local video files found. Choose movie files or a folder containing them."));
    return collected;
}

QImage sample(const QString& asset, double fraction, const plat::Cancellation& cancellation)
{
    const std::optional<plat::MovieProbe::Facts> facts = plat::MovieProbe::facts(asset);
    const double duration = facts ? facts->duration : 0;
    if (!std::isfinite(duration) || !(duration > 0))
        throw FileActionError(QStringLiteral("No movie frames available."));
    cancellation.check();
    plat::FrameGrabber grabber(asset);
    grabber.setMaximumSize(360);
    grabber.setTolerance(0.12);
    const double clamped = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 0.999);
    return grabber.frame(std::round(duration * clamped * 60'000) / 60'000).image;
}

Transfer transfer(const QList<ReviewMovie>& movies, const QUrl& folder, bool moving,
                  const plat::Cancellation& cancellation)
{
    Transfer result;
    const QVFiles::Operation operation = moving ? QVFiles::Operation::move : QVFiles::Operation::copy;
    QList<QUrl> sources;
    for (const ReviewMovie& movie : movies)
        sources.append(movie.url);
    QVFiles::Plan plan;
    try {
        plan = QVFiles::plan(sources, folder, operation, QVFiles::Naming::asIs);
    } catch (const std::exception& error) {
        result.message = messageOf(error);
        return result;
    }
    for (qsizetype i = 0; i < movies.size() && i < plan.size(); ++i) {
        const QVFiles::Pair& pair = plan[i];
        try {
            cancellation.check();
            movies[i].verify();
            QVFiles::check(pair.target);
            // Never onto a name that was taken since the plan was made.
            if (moving)
                plat::Files::move(QVFiles::path::of(pair.source), QVFiles::path::of(pair.target));
            else
                plat::Files::copy(QVFiles::path::of(pair.source), QVFiles::path::of(pair.target));
            result.targets.insert(pair.source, pair.target);
        } catch (const std::exception& error) {
            result.message = messageOf(error);
            break;
        }
    }
    return result;
}

} // namespace ReviewEngine
