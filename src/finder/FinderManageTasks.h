#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// The manage tasks that change items in place: lock, unlock, touch, make executable, lower-case
// extensions, print, trash and delete, each after one confirmation and never on the system's own
// locations; and the folder label colour. Throws FileActionError or the file system's or Finder's error.
class FinderManageTasks {
public:
    explicit FinderManageTasks(const FinderContext& context) : m_context(context) {}

    // What `modify` does to each item; each is the work of the task of the same name.
    enum class Change { lock, unlock, touch, executable, lower, print, trash, delete_ };
    // Refuses protected locations (and, for delete, folders) before anything else, asks once for
    // all the items, then changes them in order. The first failure stops it, leaving the earlier
    // items changed.
    void modify(Change change, const QList<QUrl>& urls);
    // Whether a path, its links resolved and standardized, is one of the system's own locations
    // that no task changes: the disk, its top folders, the home folder, what lies in the system's
    // folders, and this application itself.
    static bool isProtected(const QString& resolvedPath);

    // `color`: a Finder label chosen from `labelColors` for every selected folder.
    void setColor(const QList<QUrl>& items);
    // The Finder label colours, in the chooser's order; the position is the label number.
    static const QStringList labelColors;

private:
    void apply(Change change, const QUrl& url) const;

    FinderContext m_context;
};
