#include "finder/FinderModule.h"

#include "app/FileActionError.h"
#include "app/QV.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// ⇧⌘. shows or hides hidden files in Finder.
constexpr std::uint16_t periodKey = 47;

const QString invertScript = QStringLiteral("set oldSelection to selection\n"
                                            "set newSelection to {}\n"
                                            "repeat with obj in (get items of target of front Finder window)\n"
                                            "    if (contents of obj) is not in oldSelection then set end of "
                                            "newSelection to contents of obj\n"
                                            "end repeat\n"
                                            "set selection to newSelection");

bool finderInFront()
{
    const auto running = FinderModule::finder();
    return running && running->isActive();
}

} // namespace

QString FinderModule::message(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return FileActionError(std::nullopt).localizedDescription();
    }
}

void FinderModule::showFailure(const QString& title, const std::exception_ptr& failure)
{
    plat::Alert alert;
    alert.messageText = title;
    alert.informativeText = message(failure);
    alert.bringAppForward = true;
    plat::Dialogs::runAlert(alert);
}

void FinderModule::invokeSelection(FinderTask task, const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    QPointer<FinderModule> self = this;
    auto dispatchLater = [self, task, urls] {
        if (self)
            plat::post(self, [self, task, urls] { self->invoke(task, urls, false); });
    };
    if (authorize)
        authorize(FinderTasks::id(task), Feature::Selection::held, dispatchLater);
    else
        dispatchLater();
}

void FinderModule::invoke(FinderTask task, const QList<QUrl>& selection, bool current)
{
    const QString title = FinderTasks::title(task);
    dispatch(task, selection, current, [title](std::exception_ptr failure) {
        if (failure)
            showFailure(title, failure);
    });
}

void FinderModule::dispatch(FinderTask task, const QList<QUrl>& given, bool current, Done done)
{
    const bool authorized = finderAuthorized && finderAuthorized();
    if (current && !(authorized && finderInFront()))
        return;
    try {
        switch (task) {
        case FinderTask::invert:
            if (currentFolder().path() == QLatin1String("/"))
                throw FileActionError(QStringLiteral("Select an ordinary folder."));
            script(invertScript);
            done(nullptr);
            return;
        case FinderTask::resize:
            resize();
            done(nullptr);
            return;
        case FinderTask::hidden:
            script(QStringLiteral("activate\nif (count of Finder windows) is 0 then make new Finder window"));
            plat::after(hiddenKeyDelay, this, [] {
                if (finderInFront())
                    QV::key(periodKey, plat::EventFlag::shift | plat::EventFlag::command);
            });
            done(nullptr);
            return;
        default:
            break;
        }

        const bool folderTask = FinderTasks::target(task) == FinderTasks::Target::folder;
        QList<QUrl> items = given;
        if (given.isEmpty() && !current && finderInFront() && authorized) {
            try {
                items = selection();
            } catch (const FileActionError&) {
                if (folderTask)
                    throw;
                items.clear(); // the panel asks instead
            }
        }

        if (folderTask) {
            QUrl folder;
            if (!current && items.size() == 1 && QVFiles::isDirectory(items.front()))
                folder = items.front();
            else if (given.isEmpty())
                folder = currentFolder();
            else
                folder = QUrl::fromLocalFile(QFileInfo(given.front().toLocalFile()).path());
            perform(task, QVFiles::directory(folder), done);
            return;
        }
        dispatchItems(task, std::move(items), done);
    } catch (...) {
        done(std::current_exception());
    }
}

void FinderModule::dispatchItems(FinderTask task, QList<QUrl> items, const Done& done)
{
    if (items.isEmpty()) {
        items = choose(FinderTasks::title(task), Choose::yes, Choose::yes, Choose::yes);
        if (items.isEmpty())
            return; // cancelled
    }
    // "Show original" reveals where a link points, so the link itself may point anywhere.
    const auto allowLink = task == FinderTask::original ? QVFiles::AllowLink::yes : QVFiles::AllowLink::no;
    for (const QUrl& item : items)
        QVFiles::check(item, allowLink);
    perform(task, items, done);
}

void FinderModule::perform(FinderTask task, const QList<QUrl>& items, Done done)
{
    if (items.isEmpty() || FinderTasks::target(task) != FinderTasks::Target::items) {
        done(nullptr);
        return;
    }
    try {
        switch (task) {
        case FinderTask::openWith:
            openWith(items, done);
            return;
        case FinderTask::cut:
            // Nothing moves until "Paste cut files"; an earlier cut is forgotten.
            heldFiles = items;
            done(nullptr);
            return;
        case FinderTask::move:
        case FinderTask::copy:
            moveOrCopy(task, items, done);
            return;
        case FinderTask::savedMove:
        case FinderTask::savedCopy:
            moveOrCopyToFavorite(task, items, done);
            return;
        case FinderTask::combine:
            combine(items, done);
            return;
        case FinderTask::flatten:
            flatten(items, done);
            return;
        case FinderTask::compare:
            compare(items, done);
            return;
        case FinderTask::info:
            report(QStringLiteral("File details"), details(items, task), More::no);
            done(nullptr);
            return;
        case FinderTask::dimensions:
        case FinderTask::size:
        case FinderTask::created:
        case FinderTask::modified:
        case FinderTask::added:
        case FinderTask::appID:
        case FinderTask::version:
            copyToPasteboard(details(items, task));
            done(nullptr);
            return;
        case FinderTask::path:
        case FinderTask::fileURL:
        case FinderTask::markdown:
        case FinderTask::names:
            copyLines(task, items, done);
            return;
        case FinderTask::text:
        case FinderTask::tree:
            copyContents(task, items, done);
            return;
        case FinderTask::checksum:
            copyChecksum(items, done);
            return;
        case FinderTask::appStore:
        case FinderTask::appStoreLink:
            appStore(task, items);
            done(nullptr);
            return;
        case FinderTask::git:
            plat::Workspace::shared().openURL(QVFiles::gitRoot(items.front()));
            done(nullptr);
            return;
        case FinderTask::github:
            plat::Workspace::shared().openURL(QVFiles::githubURL(items.front()));
            done(nullptr);
            return;
        case FinderTask::symlink:
            makeLinks(items);
            done(nullptr);
            return;
        case FinderTask::original:
            revealTargets(items);
            done(nullptr);
            return;
        case FinderTask::color:
            setColor(items);
            done(nullptr);
            return;
        case FinderTask::lock:
        case FinderTask::unlock:
        case FinderTask::touch:
        case FinderTask::executable:
        case FinderTask::lower:
        case FinderTask::printFiles:
        case FinderTask::trash:
        case FinderTask::delete_:
            modify(task, items);
            done(nullptr);
            return;
        case FinderTask::removeGPS:
        case FinderTask::removeMetadata:
            stripCopies(task, items, done);
            return;
        case FinderTask::codes:
            copyCodes(items, done);
            return;
        case FinderTask::aiName:
            aiName(items, done);
            return;
        case FinderTask::share:
            share(items);
            done(nullptr);
            return;
        case FinderTask::airDrop:
        case FinderTask::mail:
            shareNamed(task, items);
            done(nullptr);
            return;
        case FinderTask::shortcut:
            runShortcut(items, done);
            return;
        default:
            done(nullptr);
            return;
        }
    } catch (...) {
        done(std::current_exception());
    }
}
