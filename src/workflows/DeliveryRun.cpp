// The export run: the plan carried out in a hidden staging folder inside the destination, checked,
// packaged when asked, and moved into place in one step that never replaces anything.

#include "workflows/Delivery.h"
#include "workflows/DeliveryFingerprint.h"
#include "workflows/Receipt.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Clock.h"
#include "platform/Digest.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/ProcessRunner.h"
#include "platform/Uuid.h"
#include "platform/Workers.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace Delivery {

namespace {

using O = Recipe::Operation;

const QString stagingPrefix = QStringLiteral(".Quorvantelis-");
const QString zipTool = QStringLiteral("/usr/bin/zip");

// Rows copied side by side, this many between two reports of progress; rendered rows go one at a
// time, since each holds a decoded picture.
constexpr qsizetype copyBatch = 128;

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

// Removes a folder of the run's own; what cannot go now stays hidden in the staging folder, and
// the run's own outcome is what the caller needs.
void removeQuietly(const QString& path)
{
    try {
        plat::Files::removeTree(path);
    } catch (const std::exception&) {
    }
}

// The hidden folder a run assembles its delivery in; it goes, with everything in it, however the
// run ends.
class Staging {
public:
    explicit Staging(const QString& root) : m_path(root + QLatin1Char('/') + stagingPrefix + plat::uuidString())
    {
        plat::Files::createFolder(m_path, 0700);
    }
    ~Staging() { removeQuietly(m_path); }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Whether the source is still exactly what the plan saw.
bool unchanged(const Organizer::Item& planned)
{
    const std::optional<Organizer::Item> now = Organizer::entry(planned.url);
    return now && *now == planned;
}

// The folders a run made in its assembly folder, shared by the rows written side by side. They
// are the run's own, made without links, so a target in one is in scope when the folder was and
// the target's own name is no "Downloads".
class Folders {
public:
    explicit Folders(QString assembly) : m_assembly(std::move(assembly)) {}

    // Checks and makes the folders from the assembly folder down to `folder`, each once.
    void make(const QString& folder)
    {
        const QStringList names = folder.mid(m_assembly.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const std::lock_guard lock(m_mutex);
        QStringList missing;
        QString path = m_assembly;
        for (const QString& name : names) {
            path += QLatin1Char('/') + name;
            if (!m_made.contains(path)) {
                QVFiles::check(QUrl::fromLocalFile(path));
                missing.append(path);
            }
        }
        for (const QString& made : missing) {
            plat::Files::createFolder(made);
            m_made.insert(made);
        }
    }

private:
    const QString m_assembly;
    std::mutex m_mutex;
    QSet<QString> m_made;
};

// One row as written: where it went, and the digest of what is there when it was asked for.
struct Row {
    QString target;
    QString digest;
};

// What the rows left in the assembly folder, in plan order.
struct Written {
    QList<QUrl> files;
    QHash<QString, QString> digests; // by path, when the folder itself is delivered
};

// Writes one row into the assembly folder. With `digest` the new file is hashed at once, while its
// data is at hand: the staging folder is this user's alone and nothing else writes in it, so the
// digest still holds when the delivery is fingerprinted.
Row writeRow(const Plan& plan, const Entry& row, const QString& assembly, Folders& folders, bool digest,
             const plat::Cancellation& cancellation)
{
    cancellation.check();
    if (!unchanged(row.source))
        refuse(QStringLiteral("A file changed after preview. Refresh the preview and retry."));
    const QString target = QDir::cleanPath(assembly + QLatin1Char('/') + row.relative);
    if (!target.startsWith(assembly + QLatin1Char('/')))
        refuse(QStringLiteral("Invalid output path."));
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    if (QVFiles::path::hasDownloads(target.mid(slash + 1)))
        QVFiles::path::outOfScope();
    folders.make(target.left(slash));
    // The snapshot just taken shows a regular file in scope, as `QVFiles::file` would. A copy is
    // made at its name and removed when it fails.
    if (hasImageStep(plan.recipe))
        plat::Files::createFile(target, render(plan.recipe, row.source.url, cancellation));
    else
        plat::Files::copy(row.source.url.toLocalFile(), target);
    if (!unchanged(row.source))
        refuse(QStringLiteral("A source changed during export. Preview it again."));
    if (!digest)
        return {target, {}};
    const plat::FileDescriptor written = plat::Files::openForReading(target);
    return {target,
            QString::fromLatin1(
                plat::Digest::ofFile(written.get(), target, plat::Digest::Algorithm::sha256, cancellation).toHex())};
}

// Writes every row in plan order, reporting each once it and all before it are done; the first
// failure in plan order is the one thrown.
Written writeRows(const Plan& plan, const QString& assembly, bool digests, const std::function<void(int)>& progress,
                  const plat::Cancellation& cancellation)
{
    const qsizetype count = plan.rows.size();
    const qsizetype batch = hasImageStep(plan.recipe) ? 1 : copyBatch;
    Written written;
    written.files.reserve(count);
    std::vector<Row> rows(static_cast<std::size_t>(batch));
    Folders folders(assembly);
    for (qsizetype first = 0; first < count; first += batch) {
        const std::size_t size = std::size_t(std::min(batch, count - first));
        std::vector<char> done(size, 0);
        const std::vector<std::exception_ptr> errors = plat::workers::forEach(size, cancellation, [&](std::size_t k) {
            rows[k] = writeRow(plan, plan.rows.at(first + qsizetype(k)), assembly, folders, digests, cancellation);
            done[k] = 1;
        });
        for (std::size_t k = 0; k < size; ++k) {
            if (errors[k])
                std::rethrow_exception(errors[k]);
            if (!done[k])
                throw plat::Cancelled(); // the workers stop taking rows only once cancelled
            written.files.append(QUrl::fromLocalFile(rows[k].target));
            if (digests)
                written.digests.insert(rows[k].target, rows[k].digest);
            if (progress)
                progress(int(first + qsizetype(k)) + 1);
        }
    }
    return written;
}

// Zips the assembly folder's contents, by their paths relative to it, into `archive`.
void package(const QString& assembly, const QString& archive, const plat::Cancellation& cancellation)
{
    plat::ProcessRunner::HostOptions options;
    options.workingDirectory = assembly;
    // A UTF-8 locale keeps names that are not ASCII as they are.
    options.environment = {{QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")},
                           {QStringLiteral("LANG"), QStringLiteral("C.UTF-8")}};
    options.cancellation = cancellation;
    const plat::ProcessRunner::Result result = plat::ProcessRunner::runHost(
        zipTool, {QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("-r"), archive, QStringLiteral(".")},
        options);
    if (!result.launched)
        refuse(result.error);
    if (result.status != 0)
        refuse(QStringLiteral("ZIP packaging failed."));
}

} // namespace

Receipt run(const Plan& plan, const QUrl& destination, const std::function<void(int rows)>& progress,
            const plat::Cancellation& cancellation)
{
    plan.recipe.validate();
    if (plan.rows.isEmpty())
        refuse(QStringLiteral("No files match this workflow."));
    QVFiles::directory(destination);
    const QString root = plat::Files::resolved(QVFiles::path::of(destination));

    const Staging staging(root);
    const QString assembly = staging.path() + QStringLiteral("/Files");
    plat::Files::createFolder(assembly);

    const bool packaged = plan.recipe.steps.contains(O::zip);
    const Written rows = writeRows(plan, assembly, !packaged, progress, cancellation);
    const QList<QUrl>& written = rows.files;
    cancellation.check();
    const int sheets =
        plan.recipe.steps.contains(O::proof) ? proof(written, QUrl::fromLocalFile(assembly), cancellation) : 0;
    if (sheets != plan.output.sheets || written.size() != plan.output.files)
        refuse(QStringLiteral("The export differs from the preview. Review the files and preview again."));

    QString item = assembly;
    QString suffix;
    std::jthread discard;
    if (packaged) {
        item = staging.path() + QStringLiteral("/Package.zip");
        package(assembly, item, cancellation);
        suffix = QStringLiteral(".zip");
        // The packaged files are not needed any more: they go while the archive is hashed (or with
        // the staging folder, when no thread can be had for it).
        try {
            discard = std::jthread([assembly] { removeQuietly(assembly); });
        } catch (const std::system_error&) {
        }
    }
    const QUrl delivered = QVFiles::newURL(QUrl::fromLocalFile(root), plan.recipe.name + suffix, {});

    Receipt receipt;
    receipt.originalID = identity(QUrl::fromLocalFile(item));
    receipt.contents = fingerprint(QUrl::fromLocalFile(item), rows.digests, cancellation);
    if (discard.joinable())
        discard.join();
    cancellation.check();
    // The staging folder lies in the destination, so this is a rename that keeps the identity.
    plat::Files::move(item, delivered.toLocalFile());

    receipt.mapping = plan.rows;
    receipt.id = QUuid::createUuid();
    receipt.url = delivered;
    receipt.output = {int(written.size()), sheets, plan.output.proofs};
    receipt.date = plat::Clock::now();
    return receipt;
}

} // namespace Delivery
