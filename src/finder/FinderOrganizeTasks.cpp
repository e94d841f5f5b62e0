/*
 * Carries out the organize tasks on the selected files: the user picks an app or a folder, or the
 * target follows from the selection, and the shared transfer object does the moving and copying.
 * Errors found before the work starts are thrown to the caller; those of a background job or
 * transfer arrive through done. A cancelled choice also ends through done, without a failure. The
 * held files are the state that links two calls: hold sets them, and pasteHeld reads them and
 * clears them after a completed move.
 */
#include "finder/FinderOrganizeTasks.h"

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderBackground.h"
#include "finder/FinderConfiguration.h"
#include "finder/FinderKeys.h"
#include "finder/FinderPrompts.h"
#include "finder/FinderResults.h"
#include "finder/FinderTransfer.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <QFileInfo>

#include <vector>

namespace {

// Tasks other than move and savedMove give copy, so a new moving task must be added here or its
// originals would stay behind.
QVFiles::Operation operationOf(FinderTask task)
{
    return task == FinderTask::move || task == FinderTask::savedMove ? QVFiles::Operation::move
                                                                     : QVFiles::Operation::copy;
}

using Choose = FinderPrompts::Choose;

} // namespace

void FinderOrganizeTasks::openWith(const QList<QUrl>& items, const finder::Done& done)
{
    const QList<QUrl> chosen = m_context.prompts.choose(QStringLiteral("Choose an app"), Choose::yes, Choose::no,
                                                        Choose::no, QStringList{plat::applicationBundle});
    // launch shows its own failure to the user, so done gets none here, whether an app was chosen
    // or not.
    if (!chosen.isEmpty())
        m_context.results.launch(items, chosen.front());
    done(nullptr);
}

void FinderOrganizeTasks::hold(const QList<QUrl>& items)
{
    // Nothing moves until "Paste cut files"; an earlier cut is forgotten.
    m_heldFiles = items;
}

void FinderOrganizeTasks::pasteHeld(const QUrl& folder, const finder::Done& done)
{
    if (m_heldFiles.isEmpty())
        throw FileActionError(QStringLiteral("Use Cut files from Quorvantelis first."));
    // A copy is kept because hold may replace m_heldFiles before the transfer ends. With A and B
    // being pasted and C cut meanwhile, the lists differ at the end and C stays held.
    const QList<QUrl> taken = m_heldFiles;
    m_context.transfers.transfer(taken, folder, QVFiles::Operation::move, QVFiles::Naming::asIs,
                                 [this, taken, done](bool transferred, std::exception_ptr failure) {
                                     // A declined move, a failure or a newer cut keeps what is held.
                                     if (transferred && !failure && m_heldFiles == taken)
                                         m_heldFiles.clear();
                                     done(failure);
                                 });
}

void FinderOrganizeTasks::moveOrCopy(FinderTask task, const QList<QUrl>& items, const finder::Done& done)
{
    const QList<QUrl> chosen =
        m_context.prompts.choose(QStringLiteral("Choose the destination"), Choose::no, Choose::yes, Choose::no);
    if (chosen.isEmpty()) {
        done(nullptr);
        return;
    }
    // ending turns done into the callback that transfer expects; pasteHeld writes its own because
    // it also needs to know whether the files moved.
    m_context.transfers.transfer(items, chosen.front(), operationOf(task), QVFiles::Naming::asIs,
                                 FinderTransfer::ending(done));
}

void FinderOrganizeTasks::moveOrCopyToFavorite(FinderTask task, const QList<QUrl>& items, const finder::Done& done)
{
    QStringList favorites = Pref::defaults().stringList(FinderKeys::favorites);
    if (favorites.isEmpty()) {
        m_configuration.configure(FinderKeys::favorites);
        // Read again, because the list above was taken before configure ran. If it is still empty,
        // the task ends without a failure.
        favorites = Pref::defaults().stringList(FinderKeys::favorites);
        if (favorites.isEmpty()) {
            done(nullptr);
            return;
        }
    }
    // pick returns an index inside this same list or none, so favorites can be indexed below
    // without another check.
    const auto index = m_context.prompts.pick(FinderTasks::title(task), favorites, QStringLiteral("Continue"));
    if (!index) {
        done(nullptr);
        return;
    }
    // The transfer refuses a favourite that is gone or no real folder any more.
    m_context.transfers.transfer(items, QUrl::fromLocalFile(favorites[*index]), operationOf(task),
                                 QVFiles::Naming::asIs, FinderTransfer::ending(done));
}

void FinderOrganizeTasks::combine(const QList<QUrl>& items, const finder::Done& done)
{
    if (items.size() == 1)
        throw FileActionError(QStringLiteral("Select two or more folders."));
    // All folders are checked before anything is listed or moved, so one unsuitable item stops the
    // whole task with nothing changed.
    for (const QUrl& item : items) {
        QVFiles::check(item, QVFiles::AllowLink::no);
        if (!QVFiles::isDirectory(item))
            throw FileActionError(QStringLiteral("Choose a regular folder."));
    }
    std::vector<QUrl> folders(items.cbegin(), items.cend());
    // The destination depends on the names and not on the order of selection: with C, A and B
    // selected, A stays and the visible entries of B and C move into it.
    plat::Text::sortFinderOrder<QUrl>(folders, [](const QUrl& url) { return QFileInfo(url.toLocalFile()).fileName(); });
    const QUrl destination = folders.front();
    const QList<QUrl> others(folders.cbegin() + 1, folders.cend());

    finder::inBackground<QList<QUrl>>(
        &m_context.owner,
        [others] {
            QList<QUrl> entries;
            for (const QUrl& folder : others)
                entries.append(QVFiles::children(folder, QVFiles::Hidden::skip));
            return entries;
        },
        [this, destination, done](std::shared_ptr<QList<QUrl>> entries, std::exception_ptr failure) {
            // This runs as the callback of the background job, so errors go to done instead of
            // being thrown to the caller of combine.
            if (failure) {
                done(failure);
                return;
            }
            if (entries->isEmpty()) {
                done(std::make_exception_ptr(FileActionError(QStringLiteral("There are no visible items to move."))));
                return;
            }
            // Hidden entries stay behind in their folders, which are left in place.
            m_context.transfers.transfer(*entries, destination, QVFiles::Operation::move, QVFiles::Naming::asIs,
                                         FinderTransfer::ending(done));
        });
}

// items must hold at least one folder. Its nested items are gathered in the background and then
// moved up into the folder itself, which is both source and destination.
void FinderOrganizeTasks::flatten(const QList<QUrl>& items, const finder::Done& done)
{
    if (items.size() > 1)
        throw FileActionError(QStringLiteral("Select one folder at a time."));
    const QUrl folder = items.front();
    finder::inBackground<QList<QUrl>>(
        &m_context.owner, [folder] { return QVFiles::flattened(folder, flattenLimit); },
        [this, folder, done](std::shared_ptr<QList<QUrl>> nested, std::exception_ptr failure) {
            if (failure) {
                done(failure);
                return;
            }
            if (nested->isEmpty()) {
                done(std::make_exception_ptr(FileActionError(QStringLiteral("No nested files to move."))));
                return;
            }
            // The emptied subfolders stay where they are.
            m_context.transfers.transfer(*nested, folder, QVFiles::Operation::move, QVFiles::Naming::asIs,
                                         FinderTransfer::ending(done));
        });
}
