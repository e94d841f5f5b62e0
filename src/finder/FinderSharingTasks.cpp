/*
 * Hands selected items to a sharing service or to a shortcut. Both ways of sharing end in
 * startSharing, which checks the service against the paths, remembers it and starts it; share lets
 * the user pick from the filtered list, shareNamed takes a fixed service. A selection that can't
 * be shared is reported by throwing, while a dismissed prompt ends quietly. Only runShortcut
 * receives `done`, and it calls it on each path that doesn't throw.
 */
#include "finder/FinderSharingTasks.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "capture/CaptureAX.h"
#include "capture/CaptureKeys.h"
#include "finder/FinderPrompts.h"
#include "finder/QVFilesPath.h"
#include "platform/ProcessRunner.h"

namespace {

const QString unavailable = QStringLiteral("Sharing is unavailable for this selection.");

QStringList pathsOf(const QList<QUrl>& items)
{
    QStringList paths;
    for (const QUrl& item : items)
        paths.append(QVFiles::path::of(item));
    return paths;
}

} // namespace

void FinderSharingTasks::startSharing(const plat::SharingService& service, const QList<QUrl>& items,
                                      Recipient recipient)
{
    const QStringList paths = pathsOf(items);
    // Checked before m_shareService is set, so a refused selection leaves the service last started
    // in place.
    if (!plat::Sharing::canPerform(service, paths))
        throw FileActionError(unavailable);
    m_shareService = service;
    plat::Sharing::perform(service, paths);
    if (recipient == Recipient::focus)
        CaptureAX::focusRecipient();
}

void FinderSharingTasks::share(const QList<QUrl>& items)
{
    const std::vector<plat::SharingService> services = filteredServices(items);
    if (services.empty())
        throw FileActionError(QStringLiteral("No sharing services are available for this selection."));
    // Titles keep the order of `services`, so the index the prompt returns also selects the
    // service.
    QStringList titles;
    for (const plat::SharingService& service : services)
        titles.append(service.title);
    const auto chosen = m_context.prompts.pick(QStringLiteral("Choose a service"), titles, QStringLiteral("Share"));
    if (!chosen)
        return;
    // A service picked here never has its recipient focused, even AirDrop.
    startSharing(services[std::size_t(*chosen)], items, Recipient::leave);
}

void FinderSharingTasks::shareNamed(FinderTask task, const QList<QUrl>& items)
{
    // Anything other than airDrop is taken as mail, so callers should pass only these two tasks.
    const bool airDrop = task == FinderTask::airDrop;
    const auto service = plat::Sharing::named(airDrop ? plat::Sharing::airDrop : plat::Sharing::mail);
    if (!service)
        throw FileActionError(unavailable);
    startSharing(*service, items, airDrop ? Recipient::focus : Recipient::leave);
}

void FinderSharingTasks::runShortcut(const QList<QUrl>& items, const finder::Done& done)
{
    const auto name = m_context.prompts.input(QStringLiteral("Run Shortcut"),
                                              QStringLiteral("Pass %1 files to a shortcut by name.").arg(items.size()),
                                              QString(), QStringLiteral("Run"));
    // A dismissed prompt and an empty name both end the task without a failure and without
    // starting the tool.
    if (!name || name->isEmpty()) {
        done(nullptr);
        return;
    }
    // The paths follow the option as separate arguments: two files make five in all, `run`, the
    // name, `--input-path` and the two paths.
    QStringList arguments{QStringLiteral("run"), *name, QStringLiteral("--input-path")};
    arguments.append(pathsOf(items));
    // The simulated Mac's tools answer on the main thread at once, so nothing waits here.
    const plat::ProcessRunner::Result result = plat::ProcessRunner::run(shortcutsTool, arguments);
    // A tool that never started brings its own error text; a non-zero status gets a general
    // message.
    if (!result.launched)
        throw FileActionError(result.error);
    if (result.status != 0)
        throw FileActionError(QStringLiteral("The shortcut didn't finish. Check its name and file input settings."));
    done(nullptr);
}

std::vector<plat::SharingService> FinderSharingTasks::filteredServices(const QList<QUrl>& urls)
{
    const std::pair<QString, QString> hideable[] = {{CaptureKeys::hideAirdrop, plat::Sharing::airDrop},
                                                    {CaptureKeys::hideMail, plat::Sharing::mail},
                                                    {CaptureKeys::hideMessages, plat::Sharing::messages}};
    // Hiding works by title, because the list below is compared by title; a service that can't be
    // found by name adds nothing here.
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
