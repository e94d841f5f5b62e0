#pragma once

// Path forms shared by the QVFiles functions.

#include "app/FileActionError.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

namespace plat::Files {
class Batch;
}

namespace QVFiles::path {

// The path with "." and ".." removed by their names alone, as a standardized file URL has it ("/" for
// the root; ".." above the root stays at the root).
QString standardized(const QString& path);
// Whether one of the path's names is "Downloads" in any letter case (whole names only).
bool hasDownloads(QStringView path);
// `folder` + "/" + `name`, without doubling the root's slash.
QString child(const QString& folder, const QString& name);
// The path of a file URL, without a trailing slash.
QString of(const QUrl& url);
// The file URL of a local path, as `QUrl::fromLocalFile` makes it; cheaper for the usual absolute
// path, which listings make for every entry.
QUrl url(const QString& path);
// The folder of a standardized path ("/" for the root and for an item in it).
QString parent(const QString& path);
// The last name of a path.
QString lastName(const QString& path);
// Splits a name at the dot of its extension: "Report.final.pdf" → "Report.final", "pdf". A name
// that only begins with a dot (".profile") or ends in one has no extension.
std::pair<QString, QString> baseAndExtension(const QString& name);

// `newURL` in a folder already validated: the first unused name, in scope.
QUrl unusedName(const QString& folder, const QString& name, const QSet<QString>& reserved);
// The path of `unusedName` from number 1 on, its names looked up through `lookups`, with the names
// (not paths) already given in `folder` in lower case, to which the name chosen is added.
QString unusedPath(const QString& folder, const QString& name, QSet<QString>& reservedNames,
                   plat::Files::Batch& lookups);

// `unusedName` for a job that makes its items as it names them: `make(path)` is called for each
// name from number `next` on until one is made; a make that fails with EEXIST (plat::FileError: the
// name is taken) moves on to the next number, any other failure ends it. The make's own O_EXCL is
// the only look at a name. Returns the path made; `next` is left after its number.
QString madeUnused(const QString& folder, const QString& name, int& next,
                   const std::function<void(const QString& path)>& make);

// `check`'s rule (links followed to the end); the path with its links resolved.
QString resolvedInScope(const QUrl& url);

// The refusals every function here shares.
[[noreturn]] void refuse(const QString& message);
[[noreturn]] void outOfScope();

} // namespace QVFiles::path
