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
#include "platform/Workers.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ReviewEngine {

namespace {

// A name without an extension is no movie. The three listed extensions count whatever the type
// lookup says, and in either case of letters.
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

// Times below zero or not finite show as zero, and the cap keeps the conversion to whole
// milliseconds within 64 bits. 3725.25 s becomes 3,725,250 ms: 1 hour, 62 % 60 = 2 minutes, 5
// seconds, so "1:02:05.250" when precise. The hours are left out while they are 0.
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

// What one entry of a chosen folder comes to.
struct Admission {
    // A passed over entry leaves no trace in the result, while a skipped one is counted for the
    // caller.
    enum class Result { passedOver, movie, skipped } result = Result::passedOver;
    std::optional<ReviewMovie> movie;
};

// An entry of a folder in scope: only movies count, so every other entry is judged by its name
// alone, and a movie's metadata is read once, for its hidden flag and its admission both. An entry
// that is no link is in scope too, unless its own name says Downloads.
Admission admit(const QString& folderPath, const QString& standardized, const plat::Files::Entry& entry)
{
    if (entry.name.startsWith(QLatin1Char('.')) || !isMovie(entry.name) || QVFiles::path::hasDownloads(entry.name))
        return {};
    // A link can have a harmless name and still lead into Downloads, so its resolved path is
    // judged as well. Other entries need no such call.
    const bool link = entry.type == plat::Files::EntryType::symbolicLink;
    if (link && QVFiles::path::hasDownloads(plat::Files::resolved(QVFiles::path::child(folderPath, entry.name))))
        return {};
    const QString path = QVFiles::path::child(standardized, entry.name);
    try {
        if (link) {
            // A hidden link is passed over like other hidden entries; a visible one goes through
            // the constructor, whose refusal lands in the handlers below and counts as skipped.
            if (plat::FileMeta::isHidden(path))
                return {};
            return {Admission::Result::movie, ReviewMovie(QUrl::fromLocalFile(path))}; // refused: no regular file
        }
        const plat::FileMeta meta = plat::FileMeta::read(path);
        if (meta.hidden)
            return {};
        return {Admission::Result::movie, ReviewMovie::admitted(QUrl::fromLocalFile(path), meta)};
    } catch (const FileActionError&) {
    } catch (const plat::FileError&) {
    }
    // Both handlers fall through to here, so one unreadable movie costs a count and not the whole
    // folder. Exceptions of other types leave the function and end the collection.
    return {Admission::Result::skipped, std::nullopt};
}

// The visible movies among a folder's direct entries, in Finder's order. Each entry costs a call or
// two to the file system and no more, so a few threads judge the entries side by side.
void collectFolder(const QUrl& folder, Collected& collected, const plat::Cancellation& cancellation)
{
    const QString folderPath = QVFiles::path::of(folder);
    const QString standardized = QVFiles::path::standardized(folderPath);
    const std::vector<plat::Files::Entry> entries = plat::Files::list(folderPath);
    // One slot per entry is made in advance and each call writes its own, so the threads need no
    // lock and the outcome does not depend on which finishes first.
    std::vector<Admission> admissions(entries.size());
    const std::vector<std::exception_ptr> errors =
        plat::workers::forEach(entries.size(), cancellation,
                               [&](std::size_t i) { admissions[i] = admit(folderPath, standardized, entries[i]); });
    // An entry that was not judged still holds passedOver, so a cancelled run must end here before
    // its gaps read as entries of no interest.
    cancellation.check();
    std::vector<std::size_t> movies;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Errors are looked at in list order, so with several the one of the earliest entry is
        // thrown.
        if (errors[i])
            std::rethrow_exception(errors[i]);
        if (admissions[i].result == Admission::Result::skipped)
            ++collected.skipped;
        else if (admissions[i].result == Admission::Result::movie)
            movies.push_back(i);
    }
    // Indices are sorted in place of the movies, which keeps each one tied to its entry and its
    // admission. The list holds movie results alone, so the optional read below has a value.
    plat::Text::sortFinderOrder<std::size_t>(movies, [&](std::size_t i) { return entries[i].name; });
    for (const std::size_t i : movies)
        collected.movies.append(std::move(*admissions[i].movie));
}

} // namespace

Collected collect(const QList<QUrl>& chosen, const plat::Cancellation& cancellation)
{
    Collected collected;
    for (const QUrl& url : chosen) {
        cancellation.check();
        // This check stands outside the try below: a choice out of scope ends the whole
        // collection, while a movie that cannot be admitted is just counted.
        QVFiles::check(url);
        if (QVFiles::isDirectory(url)) {
            collectFolder(url, collected, cancellation);
            continue;
        }
        // A file chosen by hand that is no movie is counted as skipped, unlike the same file met
        // inside a folder, which is passed over.
        if (!isMovie(QVFiles::path::lastName(QVFiles::path::of(url)))) {
            ++collected.skipped;
            continue;
        }
        try {
            collected.movies.append(ReviewMovie(url));
        } catch (const FileActionError&) {
            ++collected.skipped;
        } catch (const plat::FileError&) {
            ++collected.skipped;
        }
    }
    // A folder's names are distinct: only several choices can name one movie twice. The first stays.
    if (chosen.size() > 1) {
        QSet<QUrl> taken;
        collected.movies.removeIf([&](const ReviewMovie& movie) {
            // A set does not grow when the URL is already in it, so an unchanged size marks a
            // repeat. Choosing a folder and then a movie in it keeps the folder's copy.
            const qsizetype before = taken.size();
            taken.insert(movie.url);
            return taken.size() == before;
        });
    }
    // When nothing was admitted the skipped count is lost with the exception; the caller gets the
    // text alone.
    if (collected.movies.isEmpty())
        throw FileActionError(
            QStringLiteral("No local video files found. Choose movie files or a folder containing them."));
    return collected;
}

QImage sample(const QString& asset, double fraction, const plat::Cancellation& cancellation)
{
    // Missing facts count as a duration of 0, so an unreadable movie and an empty one end in the
    // same error, before a frame grabber is opened.
    const std::optional<plat::MovieProbe::Facts> facts = plat::MovieProbe::facts(asset);
    const double duration = facts ? facts->duration : 0;
    if (!std::isfinite(duration) || !(duration > 0))
        throw FileActionError(QStringLiteral("No movie frames available."));
    cancellation.check();
    plat::FrameGrabber grabber(asset);
    grabber.setMaximumSize(360);
    grabber.setTolerance(0.12);
    // NaN would pass through the clamp, so it is turned into 0 first. The upper bound keeps the
    // time short of the end: fraction 1 of a 100 s movie asks for 99.9 s.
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
        // Names are planned for the whole list before the first file is touched, so a failure here
        // returns a message and no targets.
        plan = QVFiles::plan(sources, folder, operation, QVFiles::Naming::asIs);
    } catch (const std::exception& error) {
        result.message = messageOf(error);
        return result;
    }
    // The sources were gathered in the order of the movies, so pair i belongs to movie i;
    // verifying one while moving the other depends on that order.
    for (qsizetype i = 0; i < movies.size() && i < plan.size(); ++i) {
        const QVFiles::Pair& pair = plan[i];
        try {
            // The copy and move calls below are not given the cancellation, so it takes effect
            // between movies and not in the middle of one.
            cancellation.check();
            movies[i].verify();
            QVFiles::check(pair.target);
            // Never onto a name that was taken since the plan was made.
            if (moving)
                plat::Files::move(QVFiles::path::of(pair.source), QVFiles::path::of(pair.target));
            else
                plat::Files::copy(QVFiles::path::of(pair.source), QVFiles::path::of(pair.target));
            // Entered after the file call has returned, so the targets name finished transfers
            // alone. If the third of five fails, the result holds two targets and a message; the
            // last two are not tried, and the first two are not undone.
            result.targets.insert(pair.source, pair.target);
        } catch (const std::exception& error) {
            result.message = messageOf(error);
            break;
        }
    }
    return result;
}

} // namespace ReviewEngine
