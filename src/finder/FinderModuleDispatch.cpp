/*
 * Takes a file task from its request to the family that does it. invokeSelection passes the
 * permission gate and posts invoke, invoke attaches the alert for failures, and dispatch chooses
 * by the task's target: a front-window task goes straight to its handler, a folder task gets a
 * folder, and an items task gets a checked list. Both perform overloads look up the handler in the
 * task table and turn its exceptions into a call of done.
 */
#include "finder/FinderModule.h"

#include "app/FileActionError.h"
#include "finder/FinderFamilies.h"
#include "finder/FinderTaskTable.h"
#include "finder/QVFiles.h"
#include "platform/Timer.h"

#include <QFileInfo>
#include <QPointer>

void FinderModule::invokeSelection(FinderTask task, const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    // The gate may call back after the module is gone, so the callback holds a guarded pointer.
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
    const FinderPrompts* prompts = &m_families->prompts;
    dispatch(task, selection, current, [title, prompts](std::exception_ptr failure) {
        if (failure)
            prompts->showFailure(title, failure);
    });
}

void FinderModule::dispatch(FinderTask task, const QList<QUrl>& given, bool current, Done done)
{
    const FinderBridge& bridge = m_families->bridge;
    const bool authorized = m_families->context.authorized();
    // A keystroke meant for Finder's front window is dropped silently when Finder is not in front
    // or may not be asked.
    if (current && !(authorized && bridge.inFront()))
        return;
    try {
        const FinderTasks::Target target = FinderTasks::target(task);
        if (target == FinderTasks::Target::frontWindow) {
            FinderTaskTable::handler(task)(*m_families, task, {}, done);
            return;
        }

        const bool folderTask = target == FinderTasks::Target::folder;
        QList<QUrl> items = given;
        if (given.isEmpty() && !current && bridge.inFront() && authorized) {
            try {
                items = bridge.selection();
            } catch (const FileActionError&) {
                if (folderTask)
                    throw;
                items.clear(); // the panel asks instead
            }
        }

        // Unless a keystroke started the task, a lone folder /a/b, given or selected, is used
        // itself. Given /a/x.txt yields /a, as does a longer list starting with it. With nothing
        // given and no lone folder selected, Finder's current folder is used.
        if (folderTask) {
            QUrl folder;
            if (!current && items.size() == 1 && QVFiles::isDirectory(items.front()))
                folder = items.front();
            else if (given.isEmpty())
                folder = bridge.currentFolder();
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
        using Choose = FinderPrompts::Choose;
        items = m_families->prompts.choose(FinderTasks::title(task), Choose::yes, Choose::yes, Choose::yes);
        if (items.isEmpty())
            return; // cancelled
    }
    // "Show original" reveals where a link points, so the link itself may point anywhere.
    const auto allowLink = task == FinderTask::original ? QVFiles::AllowLink::yes : QVFiles::AllowLink::no;
    // All items are checked before the work starts, so one refused item stops the task with
    // nothing changed.
    for (const QUrl& item : items)
        QVFiles::check(item, allowLink);
    perform(task, items, done);
}

void FinderModule::perform(FinderTask task, const QUrl& folder, Done done)
{
    if (FinderTasks::target(task) != FinderTasks::Target::folder) {
        done(nullptr);
        return;
    }
    try {
        // done is passed on without being moved, so it can still be called in the catch.
        FinderTaskTable::handler(task)(*m_families, task, {folder}, done);
    } catch (...) {
        done(std::current_exception());
    }
}

void FinderModule::perform(FinderTask task, const QList<QUrl>& items, Done done)
{
    if (items.isEmpty() || FinderTasks::target(task) != FinderTasks::Target::items) {
        done(nullptr);
        return;
    }
    try {
        FinderTaskTable::handler(task)(*m_families, task, items, done);
    } catch (...) {
        done(std::current_exception());
    }
}
