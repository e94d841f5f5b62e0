// Which of the chosen files and folders' files a workflow may take.

#include "workflows/Delivery.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"

#include <QFileInfo>
#include <QSet>

namespace Delivery {

Selection selection(const QList<QUrl>& urls, const plat::Cancellation& cancellation)
{
    Selection result;
    // By identity, not path: a file chosen through a linked folder and again through its real
    // folder is one file.
    QSet<QString> accepted;
    for (const QUrl& url : urls) {
        cancellation.check();
        QVFiles::check(url);
        QList<QUrl> candidates{url};
        if (QVFiles::isDirectory(url)) {
            Organizer::folder(url);
            candidates = QVFiles::children(url, QVFiles::Hidden::skip);
        }
        for (const QUrl& candidate : candidates) {
            cancellation.check();
            if (result.items.size() + result.omitted.size() >= batchLimit)
                throw FileActionError(QStringLiteral("Choose up to 5,000 local files per batch."));
            std::optional<Organizer::Item> snapshot;
            QString itemIdentity;
            try {
                snapshot = Organizer::entry(candidate);
                if (snapshot)
                    itemIdentity = identity(candidate);
            } catch (const std::exception&) {
                snapshot.reset(); // a file that cannot be read is left out like any other
            }
            if (!snapshot || accepted.contains(itemIdentity)) {
                result.omitted.append(QFileInfo(candidate.toLocalFile()).fileName());
                continue;
            }
            accepted.insert(itemIdentity);
            result.items.append(*snapshot);
        }
    }
    return result;
}

} // namespace Delivery
