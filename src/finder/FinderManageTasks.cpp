/*
 * Changes files and folders in place after one confirmation, and sets Finder label colours on
 * folders. A change passes through three stages: every item is tested against the protected
 * locations, the user confirms the whole list once, then apply works through the items in order.
 * Since those tests come before the question, an item refused there means that nothing was
 * touched, while an error during the work leaves earlier items changed. The colour task takes its
 * own path, with a chooser in place of the confirmation.
 */
#include "finder/FinderManageTasks.h"

#include "app/FileActionError.h"
#include "finder/FinderBridge.h"
#include "finder/FinderPrompts.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/AppleScript.h"
#include "platform/Clock.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Trash.h"
#include "platform/Workspace.h"

namespace {

// At most this many paths are listed in the confirmation.
constexpr int listedLimit = 8;
// The owner's execute bit.
constexpr int ownerExecute = 0100;

// The Mac's own folders; each is protected, and so is its simulated place on this disk.
const QStringList protectedFolders = {QStringLiteral("/"),        QStringLiteral("/Applications"),
                                      QStringLiteral("/Library"), QStringLiteral("/Users"),
                                      QStringLiteral("/System"),  QStringLiteral("/Volumes")};
// Everything inside these is the system's.
const QStringList protectedTrees = {QStringLiteral("/System"), QStringLiteral("/Library"),
                                    QStringLiteral("/private/var/db")};

// A path in the form the protected table is compared in: links resolved, standardized, no
// trailing slash.
QString comparable(const QString& path)
{
    return QVFiles::path::standardized(plat::Files::resolved(QVFiles::path::standardized(path)));
}

// The task a change is made by, for its title.
FinderTask taskOf(FinderManageTasks::Change change)
{
    using C = FinderManageTasks::Change;
    switch (change) {
    case C::lock:
        return FinderTask::lock;
    case C::unlock:
        return FinderTask::unlock;
    case C::touch:
        return FinderTask::touch;
    case C::executable:
        return FinderTask::executable;
    case C::lower:
        return FinderTask::lower;
    case C::print:
        return FinderTask::printFiles;
    case C::trash:
        return FinderTask::trash;
    case C::delete_:
        return FinderTask::delete_;
    }
    return FinderTask::delete_;
}

QString confirmationTitle(FinderTask task, qsizetype count)
{
    // A count of 1 gives "1 item?", while 0 and 3 give "0 items?" and "3 items?".
    return QStringLiteral("%1 · %2 item%3?")
        .arg(FinderTasks::title(task))
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

QString listOf(const QList<QUrl>& urls)
{
    QStringList lines;
    // With 8 items all are listed and no ellipsis follows; with 9 the first 8 are listed and "…"
    // stands for the rest. The title still gives the full count.
    for (qsizetype i = 0; i < urls.size() && i < listedLimit; ++i)
        lines.append(urls[i].toLocalFile());
    if (urls.size() > listedLimit)
        lines.append(QStringLiteral("…"));
    return lines.join(QLatin1Char('\n'));
}

void refuseLink(const QString& path)
{
    if (plat::Files::isSymbolicLink(path))
        throw FileActionError(QStringLiteral("Choose the original instead of a link."));
}

} // namespace

// The order must match Finder's label numbers, as the position is what reaches setLabel: choosing
// "Green" passes 2.
const QStringList FinderManageTasks::labelColors = {
    QStringLiteral("None"), QStringLiteral("Gray"),   QStringLiteral("Green"), QStringLiteral("Purple"),
    QStringLiteral("Blue"), QStringLiteral("Yellow"), QStringLiteral("Red"),   QStringLiteral("Orange")};

// Expects a path that has been through comparable, since it is compared as plain text. An exact
// entry protects only the folder itself: the home folder is refused, but a document in it is not.
bool FinderManageTasks::isProtected(const QString& resolvedPath)
{
    QStringList exact = {comparable(plat::Paths::macRoot()), comparable(plat::Paths::home())};
    for (const QString& folder : protectedFolders)
        exact << folder << comparable(plat::Paths::local(folder));
    // This application: its bundle where the Mac has it installed, and the program itself.
    const QString bundle = plat::Workspace::shared().current().bundlePath();
    if (!bundle.isEmpty())
        exact << comparable(plat::Paths::local(bundle));
    exact << comparable(plat::Process::executablePath());
    if (exact.contains(resolvedPath))
        return true;
    // The added slash limits the match to what lies inside the tree: /Library/Fonts is protected,
    // /LibraryOld is not.
    for (const QString& tree : protectedTrees)
        for (const QString& root : {tree, comparable(plat::Paths::local(tree))})
            if (resolvedPath.startsWith(root + QLatin1Char('/')))
                return true;
    return false;
}

void FinderManageTasks::modify(Change change, const QList<QUrl>& urls)
{
    // All items are tested before the question is asked: if the second of three is protected, the
    // first stays unchanged too.
    for (const QUrl& url : urls) {
        if (isProtected(comparable(QVFiles::path::of(url))))
            throw FileActionError(QStringLiteral("This location cannot be changed here."));
        if (change == Change::delete_ && QVFiles::isDirectory(url))
            throw FileActionError(
                QStringLiteral("Permanent deletion accepts individual files only. Use Move to Trash for folders."));
    }

    const bool deleting = change == Change::delete_;
    const QString text =
        deleting ? QStringLiteral("This cannot be undone. The files will bypass the Trash.\n\n") + listOf(urls)
                 : listOf(urls);
    const QString button = deleting ? QStringLiteral("Delete permanently") : QStringLiteral("Continue");
    if (!m_context.prompts.confirm(confirmationTitle(taskOf(change), urls.size()), text, button))
        return;

    // In order; a failure stops here and the items before it keep their change.
    for (const QUrl& url : urls)
        apply(change, url);
}

void FinderManageTasks::apply(Change change, const QUrl& url) const
{
    const QString path = QVFiles::path::of(url);
    switch (change) {
    case Change::lock:
    case Change::unlock:
        refuseLink(path);
        plat::FileMeta::setLocked(path, change == Change::lock);
        return;
    case Change::touch:
        refuseLink(path);
        plat::Files::setModified(path, plat::Clock::now());
        return;
    case Change::executable:
        QVFiles::file(url);
        // Adds only the owner's bit and keeps the others: 0644 becomes 0744, and 0755 stays as it
        // is.
        plat::Files::setPermissions(path, plat::FileMeta::read(path).permissions | ownerExecute);
        return;
    case Change::lower:
        QVFiles::lowercaseExtension(url);
        return;
    case Change::print:
        QVFiles::file(url);
        // The path becomes part of the script's source, so it has to be quoted as an AppleScript
        // string.
        m_context.bridge.script(QStringLiteral("print (POSIX file %1 as alias)").arg(plat::AppleScript::quoted(path)));
        return;
    case Change::trash:
        plat::Trash::moveToTrash(path);
        return;
    case Change::delete_:
        // Looked at again here because the item may have changed while the confirmation was open;
        // the folder test in modify came before it.
        QVFiles::file(url);
        plat::Files::removeFile(path); // what was checked, or nothing
        return;
    }
}

void FinderManageTasks::setColor(const QList<QUrl>& items)
{
    const auto chosen =
        m_context.prompts.pick(FinderTasks::title(FinderTask::color), labelColors, QStringLiteral("Apply"));
    // Tests whether a choice was made, not its value: "None" is position 0 and is applied like the
    // other labels.
    if (!chosen)
        return;
    // Each folder is checked just before it is labelled, so a file in third place throws after two
    // folders got their colour.
    for (const QUrl& item : items) {
        QVFiles::check(item, QVFiles::AllowLink::no);
        if (!QVFiles::isDirectory(item))
            throw FileActionError(QStringLiteral("Choose a regular folder."));
        plat::FileMeta::setLabel(QVFiles::path::of(item), *chosen);
    }
}
