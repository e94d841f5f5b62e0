#include "finder/FinderModule.h"

#include "app/Pref.h"
#include "app/QV.h"
#include "capture/CaptureKeys.h"
#include "finder/FinderKeys.h"
#include "finder/FinderServices.h"
#include "platform/Dialogs.h"
#include "platform/LinkScanner.h"

#include <QPointer>

namespace {

// The web links of the text: http and https only, without credentials, each once.
QList<QUrl> webLinks(const QString& text)
{
    QList<QUrl> links;
    for (const auto& match : plat::LinkScanner::scan(text)) {
        const QString scheme = match.url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            continue;
        if (!match.url.userName().isEmpty() || !match.url.password().isEmpty())
            continue;
        if (!links.contains(match.url))
            links.append(match.url);
    }
    return links;
}

} // namespace

std::optional<QString> FinderModule::serve(const QString& message, const plat::Pasteboard& pasteboard,
                                           const QString& userData)
{
    if (message == FinderServices::filesMessage)
        return quorvaFiles(pasteboard, userData);
    if (message == FinderServices::linksMessage)
        return quorvaLinks(pasteboard, userData);
    return std::nullopt;
}

std::optional<QString> FinderModule::quorvaFiles(const plat::Pasteboard& pasteboard, const QString& userData)
{
    const QList<QUrl> urls = pasteboard.fileURLs();
    if (urls.isEmpty())
        return QStringLiteral("Select one or more files in Finder.");
    std::optional<FinderTask> task;
    for (const FinderTask candidate : FinderTasks::all())
        if (FinderTasks::id(candidate) == userData) {
            task = candidate;
            break;
        }
    if (!task)
        return QStringLiteral("Unknown file action.");
    plat::post(this, [this, task = *task, urls] { invokeSelection(task, urls); });
    return std::nullopt;
}

std::optional<QString> FinderModule::quorvaLinks(const plat::Pasteboard& pasteboard, const QString& userData)
{
    const QString text = pasteboard.string();
    if (text.isNull())
        return std::nullopt;
    const QList<QUrl> links = webLinks(text);
    if (links.isEmpty())
        return QStringLiteral("Select text with web links.");
    plat::post(this, [this, links, userData] { openLinks(links, userData); });
    return std::nullopt;
}

void FinderModule::openLinks(const QList<QUrl>& links, const QString& userData)
{
    QStringList lines;
    for (const QUrl& link : links)
        lines.append(link.toString(QUrl::FullyEncoded));
    const QString text = lines.join(QLatin1Char('\n'));
    if (userData == FinderKeys::filesCopyURLs) {
        copyToPasteboard(text);
        return;
    }
    if (links.size() > linkLimit) {
        plat::Dialogs::showMessage(QStringLiteral("Choose at most 25 links at once."), QString());
        return;
    }
    if (userData != FinderKeys::filesOpenURLs)
        return;
    if (!QV::confirm(QStringLiteral("Open these links?"), text, QStringLiteral("Open")))
        return;
    for (const QUrl& link : links)
        plat::Workspace::shared().openURL(link);
}

void FinderModule::launch(const QList<QUrl>& urls, const QUrl& application)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(url.toLocalFile());
    plat::Workspace::shared().openFiles(paths, application.toLocalFile(), this, [](const QString& error) {
        if (!error.isEmpty())
            plat::Dialogs::showMessage(QStringLiteral("Couldn’t open selection"), error);
    });
}

void FinderModule::created(const QUrl& url, MayOpen mayOpen)
{
    if (mayOpen == MayOpen::yes && Pref::defaults().boolean(FinderKeys::autoOpen)) {
        const QString editor = Pref::defaults().string(FinderKeys::editor);
        if (editor.startsWith(QLatin1Char('/')))
            launch({url}, QUrl::fromLocalFile(editor));
        else
            plat::Workspace::shared().openFiles({url.toLocalFile()}, QString(), this);
        return;
    }
    reveal({url});
}

std::vector<plat::SharingService> FinderModule::filteredServices(const QList<QUrl>& urls)
{
    const std::pair<QString, QString> hideable[] = {{CaptureKeys::hideAirdrop, plat::Sharing::airDrop},
                                                    {CaptureKeys::hideMail, plat::Sharing::mail},
                                                    {CaptureKeys::hideMessages, plat::Sharing::messages}};
    QStringList hidden;
    for (const auto& [key, name] : hideable)
        if (Pref::defaults().boolean(key))
            if (const auto service = plat::Sharing::named(name))
                hidden.append(service->title);
    QStringList paths;
    for (const QUrl& url : urls)
        paths.append(url.toLocalFile());
    std::vector<plat::SharingService> services;
    for (const plat::SharingService& service : plat::Sharing::services(paths))
        if (!hidden.contains(service.title))
            services.push_back(service);
    return services;
}
