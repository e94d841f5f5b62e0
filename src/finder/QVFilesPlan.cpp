// Move and copy plans, and carrying them out.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/Files.h"

#include <QHash>

#include <cerrno>
#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QVFiles {

namespace {

// Whether `path` is an item of `folder` itself.
bool inFolder(const QString& path, const QString& folder)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash == 0 ? folder == QLatin1String("/") : slash == folder.size() && path.startsWith(folder);
}

// What a plan needs to know of a folder its items come from, worked out once for all of them.
struct SourceFolder {
    QString resolved;           // where the folder leads, its links resolved
    bool inScope = false;       // neither its path nor where it leads passes through Downloads
    bool holdsSelected = false; // the folder, or one holding it, is itself selected
};

} // namespace

Plan plan(const QList<QUrl>& sources, const QUrl& into, Operation operation, Naming naming)
{
    directory(into);
    const QString target = path::standardized(plat::Files::resolved(path::of(into)));
    const QDateTime now = plat::Clock::now(); // one moment, so the names of one batch agree
    std::vector<QString> paths;
    paths.reserve(size_t(sources.size()));
    QSet<QString> selected;
    selected.reserve(sources.size());
    for (const QUrl& source : sources) {
        paths.push_back(path::of(source));
        selected.insert(path::standardized(paths.back()));
    }

    // A plan sees the folders as they are now: a folder asked about often is read once.
    plat::Files::Batch lookups(plat::Files::Batch::Lookups::listing);
    std::unordered_map<QString, SourceFolder> folders;
    const SourceFolder* last = nullptr; // the folder of the item before, which most items share
    QString lastPath;
    const auto folderOf = [&](const QString& item) -> const SourceFolder& {
        if (last && inFolder(item, lastPath))
            return *last;
        const QString folderPath = path::parent(item);
        auto [found, added] = folders.try_emplace(folderPath);
        if (added) {
            SourceFolder& folder = found->second;
            folder.resolved = path::standardized(plat::Files::resolved(folderPath));
            folder.inScope = !path::hasDownloads(folderPath) && !path::hasDownloads(folder.resolved);
            for (QString ancestor = folderPath; ancestor != QLatin1String("/") && !folder.holdsSelected;
                 ancestor = path::parent(ancestor))
                folder.holdsSelected = selected.contains(ancestor);
        }
        last = &found->second;
        lastPath = folderPath;
        return *last;
    };

    // Whether the item leading to `resolved` holds the destination or, for a move, is in it already.
    const auto refused = [&](const QString& resolved) {
        return resolved == QLatin1String("/") || resolved == target ||
               (target.size() > resolved.size() && target[resolved.size()] == QLatin1Char('/') &&
                target.startsWith(resolved)) ||
               (operation == Operation::move && inFolder(resolved, target));
    };

    QSet<QString> reserved; // the names given so far, in lower case
    reserved.reserve(sources.size());
    QString resolved; // kept from item to item, so that its room is reused
    Plan plan;
    plan.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QUrl& source = sources[i];
        const QString& raw = paths[size_t(i)];
        const QString standardized = path::standardized(raw);
        // Within a folder, an item that is no link leads where the folder does, plus its name: the
        // scope rule of `check` with the folder's part worked out once. Anything else is resolved
        // whole.
        const SourceFolder* folder = nullptr;
        if (source.isLocalFile() && raw != QLatin1String("/") && standardized == raw && !lookups.isSymbolicLink(raw))
            folder = &folderOf(raw);
        const QString name = path::lastName(standardized);
        if (folder) {
            if (!folder->inScope || path::hasDownloads(name))
                path::outOfScope();
            resolved.resize(0);
            if (folder->resolved != QLatin1String("/"))
                resolved += folder->resolved;
            resolved += QLatin1Char('/');
            resolved += name;
        } else {
            resolved = path::standardized(path::resolvedInScope(source));
        }
        if (refused(resolved))
            path::refuse(QStringLiteral("Choose a different destination outside the selected folders."));
        bool holdsSelected = folder && folder->holdsSelected;
        for (QString ancestor = path::parent(standardized); !folder && ancestor != QLatin1String("/");
             ancestor = path::parent(ancestor))
            holdsSelected = holdsSelected || selected.contains(ancestor);
        if (holdsSelected)
            path::refuse(QStringLiteral("Select the folder or its contents, not both."));

        const QString chosen =
            path::unusedPath(target, naming == Naming::expandTokens ? uniqueName(name, now) : name, reserved, lookups);
        plan.append({source, QUrl::fromLocalFile(chosen)});
    }
    return plan;
}

namespace {

// The scope rule for the items of one transfer, with the folders holding them checked once: within
// a folder in scope, an item that is no link (or is not there) leads where the folder does, plus
// its own name. Anything else is checked whole, as `check` does.
class BatchScope {
public:
    explicit BatchScope(plat::Files::Batch& lookups) : m_lookups(lookups) {}

    void check(const QUrl& url, const QString& path)
    {
        if (!byName(url, path) || m_lookups.isSymbolicLink(path))
            QVFiles::check(url);
    }
    // A target about to be made: whatever stands at its name by then makes the move or copy fail
    // (EEXIST), and only then is the item there checked (`check`), so that a link swapped in is
    // refused as the scope rule refuses it.
    void checkFree(const QUrl& url, const QString& path)
    {
        if (!byName(url, path))
            QVFiles::check(url);
    }

private:
    // Whether the folder and the name alone put the item at `path` (the URL's) in scope.
    bool byName(const QUrl& url, const QString& raw)
    {
        return url.isLocalFile() && raw != QLatin1String("/") && path::standardized(raw) == raw &&
               !path::hasDownloads(QStringView(raw).sliced(raw.lastIndexOf(QLatin1Char('/')) + 1)) &&
               folderInScope(raw);
    }

    // Whether the folder of `item` is in scope.
    bool folderInScope(const QString& item)
    {
        for (const auto& [folder, inScope] : m_recent)
            if (inFolder(item, folder))
                return inScope;
        const QString folder = path::parent(item);
        auto found = m_folders.constFind(folder);
        if (found == m_folders.cend()) {
            bool inScope = true;
            try {
                QVFiles::check(QUrl::fromLocalFile(folder));
            } catch (const std::exception&) {
                inScope = false;
            }
            found = m_folders.insert(folder, inScope);
        }
        m_recent[1] = m_recent[0];
        m_recent[0] = {folder, *found};
        return *found;
    }

    plat::Files::Batch& m_lookups;
    QHash<QString, bool> m_folders;
    std::pair<QString, bool> m_recent[2]; // the folders met last (a source's and a target's)
};

} // namespace

void transfer(const Plan& plan, Operation operation)
{
    const qsizetype count = plan.size();
    plat::Files::Batch batch;
    BatchScope scope(batch);
    for (qsizetype done = 0; done < count; ++done) {
        const Pair& pair = plan[done];
        try {
            const QString source = path::of(pair.source);
            const QString target = path::of(pair.target);
            scope.check(pair.source, source);
            scope.checkFree(pair.target, target);
            // Never replaces: a target that appeared since planning stops the transfer here.
            try {
                if (operation == Operation::move)
                    batch.move(source, target);
                else
                    batch.copy(source, target);
            } catch (const plat::FileError& taken) {
                if (taken.code() == EEXIST)
                    scope.check(pair.target, target);
                throw;
            }
        } catch (const std::exception& failure) {
            const QString reason = QString::fromUtf8(failure.what());
            // A first move across volumes that copied its item but kept the original says just that.
            const auto* file = dynamic_cast<const plat::FileError*>(&failure);
            if (done == 0 && file && !file->copiedTo().isEmpty())
                path::refuse(reason);
            path::refuse(QStringLiteral("Completed %1 of %2 before stopping.\n%3").arg(done).arg(count).arg(reason));
        }
    }
}

} // namespace QVFiles
