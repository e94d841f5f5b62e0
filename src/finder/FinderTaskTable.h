#pragma once

#include "finder/FinderContext.h"
#include "finder/FinderTask.h"

#include <QList>
#include <QUrl>

struct FinderFamilies;

// The one table from a file task to the family that does its work.
namespace FinderTaskTable {

// Does the task's work on `at`: the items (tasks of target `items`), the one folder (target
// `folder`) or nothing (target `frontWindow`). `done` is called once, now or when background work
// ended; a failure before that is thrown.
using Handler = void (*)(FinderFamilies& families, FinderTask task, const QList<QUrl>& at, const finder::Done& done);

// Every task has one: a task without a handler does not compile.
Handler handler(FinderTask task);

} // namespace FinderTaskTable
