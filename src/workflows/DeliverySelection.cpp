// Which of the chosen files and folders' files a workflow may take.

#include "platform/Workers.h"
#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"

#include <QFileInfo>
#include <QSet>

namespace Delivery {

namespace {

struct Candidate {
    QUrl url;
    std::optional<Organizer::Item> snapshot;
    QString identity;
};

} // namespace

Selection selection(const QList<QUrl>& urls, const plat::Cancellation& cancellation)
{
    // First what was chosen, in order, with every refusal where it occurs; each candidate becomes
    // an item or an omitted name, so the batch limit is a count of candidates.
    std::vector<Candidate> candidates;
    for (const QUrl& url : urls) {
        cancellation.check();
        QVFiles::check(url);
        QList<QUrl> found{url};
        if (QVFiles::isDirectory(url)) {
            Organizer::folder(url);
            found = QVFiles::children(url, QVFiles::Hidden::skip);
        }
        for (const QUrl& candidate : found) {
            cancellation.check();
            if (candidates.size() >= std::size_t(batchLimit))
                throw FileActionError(QStringLiteral("Choose up to 5,000 local files per batch."));
            candidates.push_back({candidate, std::nullopt, {}});
        }
    }

    // Then the snapshots, file by file; a file that cannot be read is left out like any other.
    const std::vector<std::exception_ptr> failed =
        plat::workers::forEach(candidates.size(), cancellation, [&](std::size_t i) {
            Candidate& candidate = candidates[i];
            candidate.snapshot = Organizer::entry(candidate.url);
            if (candidate.snapshot)
                candidate.identity = identity(candidate.url);
        });
    cancellation.check();

    // By identity, not path: a file chosen through a linked folder and again through its real
    // folder is one file.
    Selection result;
    QSet<QString> accepted;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        if (failed[i] || !candidate.snapshot || accepted.contains(candidate.identity)) {
            result.omitted.append(QFileInfo(candidate.url.toLocalFile()).fileName());
            continue;
        }
        accepted.insert(candidate.identity);
        result.items.append(*candidate.snapshot);
    }
    return result;
}

} // namespace Delivery
