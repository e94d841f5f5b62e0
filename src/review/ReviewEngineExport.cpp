// Still frames, trims and contact sheets, written under new names that replace nothing.

#include "review/ReviewEngine.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/FrameGrabber.h"
#include "platform/Paths.h"
#include "platform/TrimExporter.h"
#include "platform/Uuid.h"
#include "review/ReviewInfo.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace ReviewEngine {

namespace {

// A time as the movie's clock counts it: whole sixty-thousandths of a second.
double onTimescale(double seconds)
{
    // One third of a second is exactly 20,000 ticks; 0.00001 s is 0.6 of a tick and becomes one
    // whole tick.
    return std::round(seconds * 60'000) / 60'000;
}

QByteArray png(const QImage& image)
{
    // The image is encoded in memory in full before a target file exists, so a failed encoding
    // leaves nothing in the folder.
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        throw FileActionError(QStringLiteral("Couldn’t prepare a PNG."));
    if (!image.save(&buffer, "PNG"))
        throw FileActionError(QStringLiteral("Couldn’t render a PNG."));
    return data;
}

QString baseName(const ReviewMovie& movie)
{
    return QVFiles::path::baseAndExtension(QVFiles::path::lastName(QVFiles::path::of(movie.url))).first;
}

// Verifies the movie once more, then writes the data under a new name made from `name`.
QUrl writeNew(const ReviewMovie& movie, const QUrl& folder, const QString& name, const QByteArray& data)
{
    movie.verify();
    // The free name is looked up right before the write, which keeps the time in which another
    // file could take it short.
    const QUrl target = QVFiles::newURL(folder, name, {});
    plat::Files::createFile(QVFiles::path::of(target), data);
    return target;
}

QUrl stillFrame(double time, const ReviewMovie& movie, const QString& asset, const ReviewInfo& info, const QUrl& folder,
                const plat::Cancellation& cancellation)
{
    if (!std::isfinite(time) || time < 0)
        throw FileActionError(QStringLiteral("Choose a frame within the movie."));
    plat::FrameGrabber grabber(asset);
    // A time at or past the end is moved back to where a frame can still be found, not refused. At
    // 30 frames a second the margin is 1/600 s, so a 10 s movie allows up to about 9.9983 s; above
    // 600 frames a second it shrinks to one frame. A movie shorter than the margin gives 0.
    const double latest = std::max(0.0, info.duration - 1.0 / std::max(double(info.fps), 600.0));
    const plat::FrameGrabber::Frame frame = grabber.frame(onTimescale(std::min(time, latest)));
    // The stamp shows the time of the frame that was returned, which may differ from the one asked
    // for. Colons become dots for the file name: "01:05.250" turns into "01.05.250".
    const QString stamp = clock(frame.time, true).replace(QLatin1Char(':'), QLatin1Char('.'));
    cancellation.check();
    const QByteArray data = png(frame.image);
    return writeNew(movie, folder, baseName(movie) + QStringLiteral(" – frame ") + stamp + QStringLiteral(".png"),
                    data);
}

// Removes the trim's working folder however the trim ends.
class WorkingFolder {
public:
    explicit WorkingFolder(QString path) : m_path(std::move(path)) {}
    // Two guards on one path would each remove the folder, so copying is ruled out.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder()
    {
        try {
            // The destructor can run while another exception is on its way, and one escaping from
            // here would end the program; a folder that cannot be removed is therefore left
            // behind.
            plat::Files::removeTree(m_path);
        } catch (const plat::FileError&) {
        }
    }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

QUrl trim(double start, double end, const ReviewMovie& movie, const QString& asset, const ReviewInfo& info,
          const QUrl& folder, const plat::Cancellation& cancellation)
{
    // The last test refuses a range that vanishes on the movie's clock: 1.000001 s and 1.000005 s
    // both round to tick 60,000, which would leave an empty trim.
    const bool valid = std::isfinite(start) && std::isfinite(end) && start >= 0 && end <= info.duration &&
                       start < end && onTimescale(end) > onTimescale(start);
    if (!valid)
        throw FileActionError(QStringLiteral("Select a valid range with In and Out before exporting."));
    // On disk in the app's own 0700 folder, never in a shared /tmp: no one else can see or swap the
    // file before it is moved out.
    const QString working = plat::Paths::temp() + QStringLiteral("/Quorvantelis-Trim-") + plat::uuidString();
    plat::Files::createFolder(working, 0700);
    // The guard is a named local made right after the folder, so it covers each later exit. On
    // success the movie has been moved out before the removal.
    const WorkingFolder guard(working);
    const QString exported = working + QStringLiteral("/trim.mp4");
    plat::TrimExporter::write(asset, onTimescale(start), onTimescale(end), exported, cancellation);
    cancellation.check();
    // An export can take long, so the source is verified again after it. The result enters the
    // chosen folder with the move below, and a cancelled or failed trim leaves nothing there.
    movie.verify();
    const QUrl target = QVFiles::newURL(folder, baseName(movie) + QStringLiteral(" – trim.mp4"), {});
    plat::Files::move(exported, QVFiles::path::of(target));
    return target;
}

} // namespace

QUrl exportOutput(const ReviewOutput& output, const ReviewMovie& movie, const QUrl& folder,
                  const plat::Cancellation& cancellation)
{
    // The folder is checked first, before time goes into reading the movie. The facts are then
    // read afresh from the asset, so time and range are tested against the file as it is now.
    QVFiles::directory(folder);
    const QString asset = movie.asset();
    const ReviewInfo info = ReviewInfo::load(asset);
    cancellation.check();
    switch (output.kind) {
    case ReviewOutput::Kind::frame:
        return stillFrame(output.time, movie, asset, info, folder, cancellation);
    case ReviewOutput::Kind::trim:
        return trim(output.start, output.end, movie, asset, info, folder, cancellation);
    // The contact sheet leaves the switch and continues below, while the other two kinds return
    // their own result.
    case ReviewOutput::Kind::sheet:
        break;
    }
    // The title drawn on the sheet is the full file name with its extension; the name of the new
    // file uses the base alone.
    const QImage rendered = sheet(asset, info, QVFiles::path::lastName(QVFiles::path::of(movie.url)), cancellation);
    cancellation.check();
    const QByteArray data = png(rendered);
    return writeNew(movie, folder, baseName(movie) + QStringLiteral(" – contact sheet.png"), data);
}

} // namespace ReviewEngine
