/*
 * Turns a task into a plain function pointer that does its work through one of the families.
 * Handlers come in two kinds: those for work that is over on return are wrapped by atOnce or
 * modify, which report the end themselves, and the others pass `done` on to the family method,
 * which then has to call it. The task is handed over again at the call, because several tasks can
 * share a handler and the method behind it may need to know which one runs.
 */
#include "finder/FinderTaskTable.h"

#include "finder/FinderFamilies.h"
#include "finder/FinderLinkTasks.h"

// A task missing from the switch below is a compile error, not a task that silently does nothing.
#pragma GCC diagnostic error "-Wswitch"

namespace FinderTaskTable {

namespace {

using T = FinderTask;
using F = FinderFamilies;
using Items = QList<QUrl>;
using Done = finder::Done;
using Line = FinderCopyTasks::Line;
using Change = FinderManageTasks::Change;

// The line kind is a template argument because a Handler is a bare function pointer and can't
// carry a captured value. Each kind becomes a function of its own.
template <Line line> void copyLines(F& f, T, const Items& items, const Done& done)
{
    f.copies.copyLines(line, items, done);
}

// A task whose work is over when `work` returns.
template <auto work> void atOnce(F& f, T task, const Items& at, const Done& done)
{
    // `done` follows only when the work returned normally. If it throws, the exception goes to the
    // caller and `done` isn't called, so one run doesn't report both an end and a failure.
    work(f, task, at);
    done(nullptr);
}

// The change is fixed at compile time, as in copyLines, while the end is reported here, as in
// atOnce.
template <Change change> void modify(F& f, T, const Items& items, const Done& done)
{
    f.manage.modify(change, items);
    done(nullptr);
}

} // namespace

Handler handler(FinderTask task)
{
    // There is no default case: adding one would silence the compiler's check for missing tasks.
    // The lambdas returned below capture nothing, which is what lets them convert to a Handler.
    switch (task) {
    // Tasks in one folder.
    case T::newFile:
    case T::newFolder:
        // Folder tasks read at.front(), so their list has to hold the folder and must not be
        // empty.
        return atOnce<[](F& f, T task, const Items& at) { f.folders.createItem(task, at.front()); }>;
    case T::fromTemplate:
    case T::moveHere:
    case T::copyHere:
        return [](F& f, T task, const Items& at, const Done& done) { f.folders.bringIn(task, at.front(), done); };
    case T::pasteFile:
        return atOnce<[](F& f, T, const Items& at) { f.folders.pasteClipboard(at.front()); }>;
    case T::newWindow:
        return atOnce<[](F& f, T, const Items& at) { f.folders.openInNewWindow(at.front()); }>;
    case T::terminal:
        return atOnce<[](F& f, T, const Items& at) { f.folders.openInTerminal(at.front()); }>;
    case T::paste:
        return [](F& f, T, const Items& at, const Done& done) { f.organize.pasteHeld(at.front(), done); };

    // Tasks on the front window.
    case T::invert:
        // The front window tasks ignore the list, so it may be empty.
        return atOnce<[](F& f, T, const Items&) { f.window.invert(); }>;
    case T::resize:
        return atOnce<[](F& f, T, const Items&) { f.columns.resize(); }>;
    case T::hidden:
        return atOnce<[](F& f, T, const Items&) { f.window.toggleHidden(); }>;

    // Organize.
    case T::openWith:
        return [](F& f, T, const Items& items, const Done& done) { f.organize.openWith(items, done); };
    case T::cut:
        return atOnce<[](F& f, T, const Items& items) { f.organize.hold(items); }>;
    case T::move:
    case T::copy:
        return [](F& f, T task, const Items& items, const Done& done) { f.organize.moveOrCopy(task, items, done); };
    case T::savedMove:
    case T::savedCopy:
        return [](F& f, T task, const Items& items, const Done& done) {
            f.organize.moveOrCopyToFavorite(task, items, done);
        };
    case T::combine:
        return [](F& f, T, const Items& items, const Done& done) { f.organize.combine(items, done); };
    case T::flatten:
        return [](F& f, T, const Items& items, const Done& done) { f.organize.flatten(items, done); };

    // Reports.
    case T::compare:
        return [](F& f, T, const Items& items, const Done& done) { f.reports.compare(items, done); };
    case T::info:
        return atOnce<[](F& f, T, const Items& items) { f.reports.showDetails(items); }>;
    case T::dimensions:
    case T::size:
    case T::created:
    case T::modified:
    case T::added:
    case T::appID:
    case T::version:
        // Called on FinderReports itself, without a families object; these seven tasks differ only
        // in the task passed on.
        return atOnce<[](F&, T task, const Items& items) { FinderReports::copyDetail(task, items); }>;

    // Copy.
    case T::path:
        return copyLines<Line::path>;
    case T::fileURL:
        return copyLines<Line::fileURL>;
    case T::markdown:
        return copyLines<Line::markdown>;
    case T::names:
        return copyLines<Line::name>;
    case T::text:
    case T::tree:
        return [](F& f, T task, const Items& items, const Done& done) { f.copies.copyContents(task, items, done); };
    case T::checksum:
        return [](F& f, T, const Items& items, const Done& done) { f.copies.copyChecksum(items, done); };

    // Apps, repositories and links.
    case T::appStore:
    case T::appStoreLink:
        return atOnce<[](F&, T task, const Items& items) { FinderLinkTasks::appStore(task, items); }>;
    case T::git:
        return atOnce<[](F&, T, const Items& items) { FinderLinkTasks::openGitRoot(items); }>;
    case T::github:
        return atOnce<[](F&, T, const Items& items) { FinderLinkTasks::openOnGitHub(items); }>;
    case T::symlink:
        return atOnce<[](F&, T, const Items& items) { FinderLinkTasks::makeLinks(items); }>;
    case T::original:
        return atOnce<[](F&, T, const Items& items) { FinderLinkTasks::revealTargets(items); }>;

    // Manage.
    case T::color:
        return atOnce<[](F& f, T, const Items& items) { f.manage.setColor(items); }>;
    case T::lock:
        return modify<Change::lock>;
    case T::unlock:
        return modify<Change::unlock>;
    case T::touch:
        return modify<Change::touch>;
    case T::executable:
        return modify<Change::executable>;
    case T::lower:
        return modify<Change::lower>;
    // Printing, trashing and deleting go through modify as well, so the task counts as ended when
    // manage.modify returns.
    case T::printFiles:
        return modify<Change::print>;
    case T::trash:
        return modify<Change::trash>;
    case T::delete_:
        return modify<Change::delete_>;

    // Images and naming.
    case T::removeGPS:
    case T::removeMetadata:
        return [](F& f, T task, const Items& items, const Done& done) { f.images.stripCopies(task, items, done); };
    case T::codes:
        return [](F& f, T, const Items& items, const Done& done) { f.images.copyCodes(items, done); };
    case T::aiName:
        return [](F& f, T, const Items& items, const Done& done) { f.images.aiName(items, done); };

    // Sending.
    case T::share:
        // share() returns quietly when no service is chosen, so a dismissed picker also ends the
        // task without a failure.
        return atOnce<[](F& f, T, const Items& items) { f.sharing.share(items); }>;
    case T::airDrop:
    case T::mail:
        return atOnce<[](F& f, T task, const Items& items) { f.sharing.shareNamed(task, items); }>;
    // runShortcut calls `done` itself; wrapped in atOnce it would report the end twice.
    case T::shortcut:
        return [](F& f, T, const Items& items, const Done& done) { f.sharing.runShortcut(items, done); };
    }
    // Only a value outside the enumeration gets here: it does nothing.
    return [](F&, T, const Items&, const Done& done) { done(nullptr); };
}

} // namespace FinderTaskTable
