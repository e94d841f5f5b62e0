// Move and copy plans, and carrying them out.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/Files.h"

#include <QHash>

#include <exception>

namespace QVFiles {

Plan plan(const QList<QUrl>& sources, const QUrl& into, Operation operation, Naming naming)
{
    directory(into);
    const QString target = path::standardized(plat::Files::resolved(path::of(into)));
    const QDateTime now = plat::Clock::now(); // one moment, so the names of one batch agree
    QSet<QString> selected;
    for (const QUrl& source : sources)
        selected.insert(path::standardized(path::of(source)));

    QSet<QString> reserved;
    Plan plan;
    plan.reserve(sources.size());
    for (const QUrl& source : sources) {
        const QString resolved = path::standardized(path::resolvedInScope(source));
        const QString standardized = path::standardized(path::of(source));
        if (resolved == QLatin1String("/") || resolved == target || target.startsWith(resolved + QLatin1Char('/')) ||
            (operation == Operation::move && path::parent(resolved) == target))
            path::refuse(QStringLiteral("Choose a different destination outside the selected folders."));
        for (QString ancestor = path::parent(standardized); ancestor != QLatin1String("/");
             ancestor = path::parent(ancestor))
            if (selected.contains(ancestor))
                path::refuse(QStringLiteral("Select the folder or its contents, not both."));

        QString name = path::lastName(standardized);
        if (naming == Naming::expandTokens)
            name = uniqueName(name, now);
        const QUrl chosen = path::unusedName(target, name, reserved);
        reserved.insert(path::of(chosen).toLower());
        plan.append({source, chosen});
    }
    return plan;
}

namespace {

// The scope rule for the items of one transfer, with the folders holding them checked once: within
// a folder in scope, an item that is no link (or is not there) leads where the folder does, plus
// its own name. Anything else is checked whole, as `check` does.
class BatchScope {
public:
    void check(const QUrl& url)
    {
        if (url.isLocalFile()) {
            const QString raw = path::of(url);
            if (raw != QLatin1String("/") && path::standardized(raw) == raw &&
                !path::hasDownloads(path::lastName(raw)) && folderInScope(path::parent(raw)) &&
                !plat::Files::isSymbolicLink(raw))
                return;
        }
        QVFiles::check(url);
    }

private:
    bool folderInScope(const QString& folder)
    {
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
        return *found;
    }

    QHash<QString, bool> m_folders;
};

} // namespace

void transfer(const Plan& plan, Operation operation)
{
    const qsizetype count = plan.size();
    BatchScope scope;
    for (qsizetype done = 0; done < count; ++done) {
        const Pair& pair = plan[done];
        try {
            scope.check(pair.source);
            scope.check(pair.target);
            // Never replaces: a target that appeared since planning stops the transfer here.
            if (operation == Operation::move)
                plat::Files::move(path::of(pair.source), path::of(pair.target));
            else
                plat::Files::copy(path::of(pair.source), path::of(pair.target));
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
