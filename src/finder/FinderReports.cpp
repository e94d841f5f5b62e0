/*
 * Gathers facts about files as text and compares files by content. details collects labelled rows
 * for a file, then either lists those with a value or takes the one whose task matches;
 * showDetails puts the result in a report and copyDetail puts it on the pasteboard. Pixel sizes
 * come from dimensions, which tries the file as an image and then as a movie. compare works in
 * rounds: grouping in the background, a report, then another round if the user adds files.
 */
#include "finder/FinderReports.h"

#include "app/FileActionError.h"
#include "finder/FinderBackground.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderResults.h"
#include "finder/QVFiles.h"
#include "platform/Bundle.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/ImageFile.h"
#include "platform/MovieProbe.h"
#include "platform/Text.h"
#include "platform/UTType.h"

#include <QFileInfo>

#include <cmath>
#include <unistd.h>

namespace {

// Enough of a file to tell an image by its first bytes; a whole image is read at most this large.
constexpr qint64 headLength = 64;
constexpr qint64 imageLimit = qint64(1) << 30;

// One line of the details: task is the key by which a single detail is found, and a missing value
// means that the file has no such detail.
struct Row {
    FinderTask task;
    QString label;
    std::optional<QString> value;
};

QString timeText(const std::optional<QDateTime>& moment)
{
    return moment ? plat::Text::dateTime(*moment) : QString();
}

// Turns the empty text that timeText gives for an unknown moment into a missing value, so the row
// is left out of a report and refused when copied.
std::optional<QString> present(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString sizeText(double width, double height)
{
    return QStringLiteral("%1 × %2").arg(std::llround(width)).arg(std::llround(height));
}

// Looks at the first bytes before reading the whole file, so that a large movie is not loaded only
// to be rejected. None makes dimensions go on to the movie probe. An image stored as 4032 by 3024
// with orientation 6 gives 3024 × 4032.
std::optional<QString> imageDimensions(const QString& path)
{
    QByteArray head(headLength, '\0');
    try {
        const plat::FileDescriptor file = plat::Files::openForReading(path);
        const ssize_t read = ::read(file.get(), head.data(), size_t(head.size()));
        if (read <= 0)
            return std::nullopt;
        // A short file fills only part of the buffer; the zero bytes behind it must not take part
        // in telling the type.
        head.truncate(qsizetype(read));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    using T = plat::ImageFile::Type;
    const T type = plat::ImageFile::typeOf(head);
    if (type == T::unknown || type == T::other || type == T::pdf)
        return std::nullopt;
    const plat::Files::ReadResult whole = plat::Files::readRegular(path, imageLimit);
    if (whole.status != plat::Files::ReadStatus::ok)
        return std::nullopt;
    const auto info = plat::ImageFile::probe(whole.bytes);
    if (!info || !info->size.isValid())
        return std::nullopt;
    // EXIF orientations 5 to 8 turn the picture by a quarter turn.
    if (info->orientation > 4)
        return sizeText(info->size.height(), info->size.width());
    return sizeText(info->size.width(), info->size.height());
}

std::optional<QString> movieDimensions(const QString& path)
{
    const auto video = plat::MovieProbe::firstVideo(path);
    if (!video)
        return std::nullopt;
    // Turns the corner (w, h) by the angle. For 1920 by 1080 at 90 degrees, the width is |0 -
    // 1080| = 1080 and the height |1920 + 0| = 1920. The turn can make either sum negative, hence
    // the absolute values.
    const double radians = video->rotation * M_PI / 180.0;
    const double w = video->size.width(), h = video->size.height();
    // The picture as the track's transform turns it.
    const double width = std::abs(w * std::cos(radians) - h * std::sin(radians));
    const double height = std::abs(w * std::sin(radians) + h * std::cos(radians));
    if (!std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    return QString::asprintf("%.0f × %.0f", width, height);
}

} // namespace

std::optional<QString> FinderReports::dimensions(const QUrl& url)
{
    const QString path = url.toLocalFile();
    if (auto image = imageDimensions(path))
        return image;
    return movieDimensions(path);
}

QString FinderReports::details(const QList<QUrl>& urls, FinderTask task)
{
    QStringList entries;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        const plat::FileMeta meta = plat::FileMeta::read(path);
        const QString extension = QFileInfo(path).suffix();
        const bool regular = meta.type == plat::FileMeta::Type::regular;
        std::vector<Row> rows;
        if (regular)
            rows.push_back({FinderTask::size, QStringLiteral("Size"), plat::Text::byteCount(meta.size)});
        rows.push_back({FinderTask::created, QStringLiteral("Created"), present(timeText(meta.creation))});
        rows.push_back({FinderTask::modified, QStringLiteral("Modified"), plat::Text::dateTime(meta.modified())});
        rows.push_back({FinderTask::added, QStringLiteral("Added"), present(timeText(meta.dateAdded()))});

        // A report measures only files whose extension promises a picture, since measuring opens
        // the file; a direct request for dimensions is tried whatever the extension.
        const bool visual =
            regular && (plat::UTType::isImageExtension(extension) || plat::UTType::isMovieExtension(extension));
        if (task == FinderTask::dimensions || (task == FinderTask::info && visual)) {
            QVFiles::file(url);
            rows.push_back({FinderTask::dimensions, QStringLiteral("Pixels"), dimensions(url)});
        }
        if (extension.toLower() == QLatin1String("app") && meta.type == plat::FileMeta::Type::directory) {
            if (const auto info = plat::Bundle::info(path)) {
                // A property list can hold other types under these keys, so a value that is not a
                // string counts as missing.
                const QVariant identifier = info->value(QStringLiteral("CFBundleIdentifier"));
                const QVariant version = info->value(QStringLiteral("CFBundleShortVersionString"));
                rows.push_back(
                    {FinderTask::appID, QStringLiteral("Bundle ID"),
                     identifier.typeId() == QMetaType::QString ? present(identifier.toString()) : std::nullopt});
                rows.push_back({FinderTask::version, QStringLiteral("Version"),
                                version.typeId() == QMetaType::QString ? present(version.toString()) : std::nullopt});
            }
        }

        if (task == FinderTask::info) {
            QStringList lines{path};
            for (const Row& row : rows)
                if (row.value)
                    lines.append(row.label + QStringLiteral("  ") + *row.value);
            entries.append(lines.join(QLatin1Char('\n')));
            continue;
        }
        // Two cases end alike: the row was never added, as with the size of a folder, or it has no
        // value, as with an unknown creation time. The throw also drops the entries of earlier
        // files.
        const auto wanted = std::find_if(rows.begin(), rows.end(), [task](const Row& row) { return row.task == task; });
        if (wanted == rows.end() || !wanted->value)
            throw FileActionError(QStringLiteral("This detail isn’t available for ") + QFileInfo(path).fileName() +
                                  QStringLiteral("."));
        entries.append(*wanted->value);
    }
    return entries.join(task == FinderTask::info ? QStringLiteral("\n\n") : QStringLiteral("\n"));
}

void FinderReports::compare(const QList<QUrl>& urls, finder::Done done)
{
    compareRound(urls, std::move(done));
}

// The callback holds its own copy of urls and is mutable so that it can add the chosen files for
// the next round. Each way out of a round calls done or hands it to the next round.
void FinderReports::compareRound(QList<QUrl> urls, finder::Done done)
{
    using Groups = QList<QList<QUrl>>;
    finder::inBackground<Groups>(
        &m_context.owner, [urls] { return QVFiles::grouped(urls); },
        [this, urls, done](std::shared_ptr<Groups> groups, std::exception_ptr failure) mutable {
            if (failure) {
                done(failure);
                return;
            }
            QStringList sections;
            QStringList unique;
            int matching = 0;
            // Files of equal content share a group. For A = B, C = D and a different E, this gives
            // matching sets 1 and 2, with E under the unique files.
            for (const QList<QUrl>& group : *groups) {
                QStringList paths;
                for (const QUrl& url : group)
                    paths.append(url.toLocalFile());
                if (group.size() >= 2)
                    sections.append(QStringLiteral("Matching set %1\n").arg(++matching) +
                                    paths.join(QLatin1Char('\n')));
                else
                    unique.append(paths);
            }
            if (!unique.isEmpty())
                sections.append(QStringLiteral("Unique files\n") + unique.join(QLatin1Char('\n')));
            // The order of the tests matters: a single file also forms one group and would
            // otherwise get the title for a full match.
            const QString title = urls.size() == 1      ? QStringLiteral("Add files to compare")
                                  : groups->size() == 1 ? QStringLiteral("All files match")
                                  : matching > 0        ? QStringLiteral("%1 matching sets").arg(matching)
                                                        : QStringLiteral("Every file is different");
            if (!m_context.prompts.report(title, sections.join(QStringLiteral("\n\n")), FinderPrompts::More::yes)) {
                done(nullptr);
                return;
            }
            QList<QUrl> chosen;
            try {
                using Choose = FinderPrompts::Choose;
                chosen = m_context.prompts.choose(QStringLiteral("Compare more files"), Choose::yes, Choose::no,
                                                  Choose::yes);
            } catch (...) {
                done(std::current_exception());
                return;
            }
            if (chosen.isEmpty()) {
                done(nullptr);
                return;
            }
            // Skipping files already in the list keeps a file from being matched with itself.
            for (const QUrl& url : chosen)
                if (!urls.contains(url))
                    urls.append(url);
            compareRound(urls, done);
        });
}

void FinderReports::showDetails(const QList<QUrl>& items)
{
    m_context.prompts.report(QStringLiteral("File details"), details(items, FinderTask::info), FinderPrompts::More::no);
}

// details runs before the pasteboard is touched, so the old contents stay when it throws.
void FinderReports::copyDetail(FinderTask task, const QList<QUrl>& items)
{
    FinderResults::copyToPasteboard(details(items, task));
}
