// The organize tasks on items: open with another application, move or copy to a chosen or
// favourite folder, combine folders and flatten a folder.

#include "finder/FinderModule.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderBackground.h"
#include "finder/FinderKeys.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <QFileInfo>

#include <vector>

namespace {

QVFiles::Operation operationOf(FinderTask task)
{
    // Only move and savedMove move files; any other task passed in copies, which leaves the
    // sources in place.
    return task == FinderTask::move || task == FinderTask::savedMove ? QVFiles::Operation::move
                                                                     : QVFiles::Operation::copy;
}

} // namespace

void FinderModule::openWith(const QList<QUrl>& items, const Done& done)
{
    const QList<QUrl> chosen = choose(QStringLiteral("Choose an app"), Choose::yes, Choose::no, Choose::no,
                                      QStringList{plat::applicationBundle});
    if (!chosen.isEmpty())
        launch(items, chosen.front());
    // Also reached when the chooser is cancelled: nothing is launched and no error is reported.
    done(nullptr);
}

void FinderModule::moveOrCopy(FinderTask task, const QList<QUrl>& items, const Done& done)
{
    const QList<QUrl> chosen = choose(QStringLiteral("Choose the destination"), Choose::no, Choose::yes, Choose::no);
    if (chosen.isEmpty()) {
        // Cancelling still has to call done, so that the task ends, but without an exception.
        done(nullptr);
        return;
    }
    // The transfer reports the end through ending(done), so done is not called here as well.
    transfer(items, chosen.front(), operationOf(task), QVFiles::Naming::asIs, ending(done));
}

void FinderModule::moveOrCopyToFavorite(FinderTask task, const QList<QUrl>& items, const Done& done)
{
    QStringList favorites = Pref::defaults().stringList(FinderKeys::favorites);
    if (favorites.isEmpty()) {
        // With no favourites yet, the user can set them up on the spot. The preference is read
        // again afterwards, and if it is still empty the task ends without an error.
        configure(FinderKeys::favorites);
        favorites = Pref::defaults().stringList(FinderKeys::favorites);
        if (favorites.isEmpty()) {
            done(nullptr);
            return;
        }
    }
    // The index refers to the list as read above, so the same copy is used to build the
    // destination.
    const auto index = pick(FinderTasks::title(task), favorites, QStringLiteral("Continue"));
    if (!index) {
        done(nullptr);
        return;
    }
    // The transfer refuses a favourite that is gone or no real folder any more.
    transfer(items, QUrl::fromLocalFile(favorites[*index]), operationOf(task), QVFiles::Naming::asIs, ending(done));
}

// Moves the visible contents of all but the first folder into the first. Problems found before the
// background work are thrown to the caller; later ones go through done.
void FinderModule::combine(const QList<QUrl>& items, const Done& done)
{
    if (items.size() == 1)
        throw FileActionError(QStringLiteral("Select two or more folders."));
    // Every folder is checked before anything moves, so one wrong item stops the task with all
    // folders untouched.
    for (const QUrl& item : items) {
        QVFiles::check(item, QVFiles::AllowLink::no);
        if (!QVFiles::isDirectory(item))
            throw FileActionError(QStringLiteral("Choose a regular folder."));
    }
    std::vector<QUrl> folders(items.cbegin(), items.cend());
    // The order decides the destination, not the order of selection: with "B", "C" and "A"
    // selected, "A" receives the contents of "B" and "C".
    plat::Text::sortFinderOrder<QUrl>(folders, [](const QUrl& url) { return QFileInfo(url.toLocalFile()).fileName(); });
    const QUrl destination = folders.front();
    const QList<QUrl> others(folders.cbegin() + 1, folders.cend());

    // The entries are all listed first and then moved in one transfer, so a folder that cannot be
    // read ends the task before the first move.
    finder::inBackground<QList<QUrl>>(
        this,
        [others] {
            QList<QUrl> entries;
            for (const QUrl& folder : others)
                entries.append(QVFiles::children(folder, QVFiles::Hidden::skip));
            return entries;
        },
        [this, destination, done](std::shared_ptr<QList<QUrl>> entries, std::exception_ptr failure) {
            if (failure) {
                done(failure);
                return;
            }
            if (entries->isEmpty()) {
                // The method has long returned to its caller, so the error is wrapped and handed
                // to done instead of being thrown.
                done(std::make_exception_ptr(FileActionError(QStringLiteral("There are no visible items to move."))));
                return;
            }
            // Hidden entries stay behind in their folders, which are left in place.
            transfer(*entries, destination, QVFiles::Operation::move, QVFiles::Naming::asIs, ending(done));
        });
}

// Moves the files nested in one folder up into that folder.
void FinderModule::flatten(const QList<QUrl>& items, const Done& done)
{
    if (items.size() > 1)
        throw FileActionError(QStringLiteral("Select one folder at a time."));
    const QUrl folder = items.front();
    // The search gets flattenLimit as its bound and only collects; the move starts once it has
    // succeeded.
    finder::inBackground<QList<QUrl>>(
        this, [folder] { return QVFiles::flattened(folder, flattenLimit); },
        [this, folder, done](std::shared_ptr<QList<QUrl>> nested, std::exception_ptr failure) {
            if (failure) {
                done(failure);
                return;
            }
            if (nested->isEmpty()) {
                // Nothing to move is reported as an error, so the user is told why nothing
                // happened.
                done(std::make_exception_ptr(FileActionError(QStringLiteral("No nested files to move."))));
                return;
            }
            // The emptied subfolders stay where they are.
            transfer(*nested, folder, QVFiles::Operation::move, QVFiles::Naming::asIs, ending(done));
        });
}
