#include "finder/FinderLinkTasks.h"

#include "app/FileActionError.h"
#include "finder/FinderResults.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/Bundle.h"
#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Workspace.h"

#include <cerrno>

namespace {

// The store's web page of an app is this address followed by "/app/id" and the app's number.
const QString storePages = QStringLiteral("https://apps.apple.com");
// The host of the store application's search.
const QString storeSearchHost = QStringLiteral("apps.apple.com");

// The App Store's page of the application, or for `appStore` its search for the app when the
// application has no store id.
QUrl storeLink(FinderTask task, const QUrl& item)
{
    const QString path = QVFiles::path::of(item);
    const auto identifier = plat::Bundle::identifier(path);
    if (!identifier)
        throw FileActionError(QStringLiteral("Select app bundles."));

    std::optional<quint64> storeId;
    try {
        storeId = plat::FileMeta::read(path).appStoreId;
    } catch (const plat::FileError&) {
        // Without readable metadata the app simply has no known store id.
    }
    if (storeId) {
        const QUrl page(storePages + QStringLiteral("/app/id") + QString::number(*storeId));
        if (page.isValid())
            return page;
    }
    if (task == FinderTask::appStoreLink)
        throw FileActionError(QStringLiteral("This app doesn't expose an App Store ID. Try Find on the App Store."));

    QString term = QVFiles::path::baseAndExtension(QVFiles::path::lastName(path)).first;
    if (term.isEmpty())
        term = *identifier;
    QUrl search;
    search.setScheme(QStringLiteral("macappstore"));
    search.setHost(storeSearchHost);
    search.setPath(QStringLiteral("/search"));
    search.setQuery(QStringLiteral("term=") + QString::fromLatin1(QUrl::toPercentEncoding(term)), QUrl::StrictMode);
    if (!search.isValid())
        throw FileActionError(QStringLiteral("Couldn't create a search link."));
    return search;
}

} // namespace

void FinderLinkTasks::appStore(FinderTask task, const QList<QUrl>& items)
{
    QList<QUrl> links;
    for (const QUrl& item : items)
        links.append(storeLink(task, item));
    if (task == FinderTask::appStore) {
        // One store window is enough: the first app's page.
        plat::Workspace::shared().openURL(links.front());
        return;
    }
    QStringList lines;
    for (const QUrl& link : links)
        lines.append(link.toString(QUrl::FullyEncoded));
    FinderResults::copyToPasteboard(lines.join(QLatin1Char('\n')));
}

void FinderLinkTasks::openGitRoot(const QList<QUrl>& items)
{
    plat::Workspace::shared().openURL(QVFiles::gitRoot(items.front()));
}

void FinderLinkTasks::openOnGitHub(const QList<QUrl>& items)
{
    plat::Workspace::shared().openURL(QVFiles::githubURL(items.front()));
}

void FinderLinkTasks::makeLinks(const QList<QUrl>& items)
{
    QList<QUrl> made;
    for (const QUrl& item : items) {
        const QString original = QVFiles::path::of(item);
        const QUrl folder = QUrl::fromLocalFile(QVFiles::path::parent(QVFiles::path::standardized(original)));
        const QUrl link =
            QVFiles::newURL(folder, QVFiles::path::lastName(original) + QStringLiteral(" link"), QSet<QString>());
        plat::Files::createSymbolicLink(link.toLocalFile(), original);
        made.append(link);
    }
    FinderResults::reveal(made);
}

void FinderLinkTasks::revealTargets(const QList<QUrl>& items)
{
    QList<QUrl> targets;
    for (const QUrl& item : items) {
        const QString path = QVFiles::path::of(item);
        QString target;
        if (plat::Files::isSymbolicLink(path)) {
            target = plat::Files::resolved(path);
        } else if (const auto alias = plat::FileMeta::read(path).aliasTarget) {
            // An alias resolves only to an item that is there; nothing is mounted to find it.
            if (!plat::Files::exists(*alias))
                throw plat::FileError(ENOENT, path, plat::FileError::Operation::read);
            target = *alias;
        } else {
            throw FileActionError(QStringLiteral("Select a symbolic link or Finder alias."));
        }
        const QUrl url = QUrl::fromLocalFile(target);
        QVFiles::check(url, QVFiles::AllowLink::no);
        targets.append(url);
    }
    FinderResults::reveal(targets);
}
