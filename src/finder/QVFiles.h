#pragma once

#include "platform/Cancellation.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// The file functions every file-handling tool stands on: the one scope rule, checked accessors,
// Finder-ordered listings, collision-free names, move and copy plans that never overwrite, folder
// trees, text reading, digests, image copies without metadata, code reading, extension case and
// repository links. Stateless; any thread may call them. Refusals
// throw FileActionError with the message shown to the user; errors of the file system come
// through as plat::FileError and a cancelled digest as plat::Cancelled, all carrying their text
// in `what()`.
namespace QVFiles {

// How `check` judges an item that is itself a symbolic link: by where it points (`no`, what every
// function here uses) or by where it sits (`yes`, only for a selection Finder hands over).
enum class AllowLink { no, yes };
// Whether a listing leaves hidden items out.
enum class Hidden { include, skip };
enum class Operation { copy, move };
// Whether a planned item's name has its date tokens expanded (a template's name).
enum class Naming { asIs, expandTokens };

// Refuses a location outside the file access scope: not a file URL, or a "Downloads" component (in
// any letter case) in its standardized path or in its path with symbolic links resolved.
void check(const QUrl& url, AllowLink allowLink = AllowLink::no);
// The URL, once it is in scope and a regular file that is no symbolic link.
QUrl file(const QUrl& url);
// The URL, once it is in scope and a real folder.
QUrl directory(const QUrl& url);
// A real folder: no symbolic link, no package, not missing.
bool isDirectory(const QUrl& url);
// A folder's direct entries in scope, in Finder's order (stable).
QList<QUrl> children(const QUrl& folder, Hidden hidden);
// An unused name for `name` in `folder` ("Report 2.pdf" after "Report.pdf"), skipping the lower-cased
// paths in `reserved`, which a batch fills with the names it has promised. Creates nothing.
QUrl newURL(const QUrl& folder, const QString& name, const QSet<QString>& reserved);
// `name` with its tokens {date}, {time}, {datetime} and {datetime-fixed} expanded for `now`.
QString uniqueName(const QString& name, const QDateTime& now);

// One item of a plan: where it is and the unused name it will get.
struct Pair {
    QUrl source;
    QUrl target;
    bool operator==(const Pair&) const = default;
};
using Plan = QList<Pair>;

// Pairs every source with a new name in `into`, refusing selections that make no sense (a folder
// into itself, a folder with its own contents, a move onto the same place). Only reads.
Plan plan(const QList<QUrl>& sources, const QUrl& into, Operation operation, Naming naming);
// Carries a plan out in order; the first failure stops it with "Completed i of n before stopping."
// and the reason. Items already done stay; nothing is ever replaced.
void transfer(const Plan& plan, Operation operation);

// The visible files and folders of `folders` as an indented text diagram of at most `limit` lines.
QString tree(const QList<QUrl>& folders, int limit);
// The items in the subfolders of `folder`, in walking order, at most `limit` of them.
QList<QUrl> flattened(const QUrl& folder, int limit);
// The UTF-8 texts of `files`, joined with line feeds; at most 8 MiB in all.
QString contents(const QList<QUrl>& files);

// The algorithms offered, in the order offered.
inline const QStringList hashNames = {QStringLiteral("SHA-256"), QStringLiteral("SHA-512"), QStringLiteral("SHA-384"),
                                      QStringLiteral("SHA-1"),   QStringLiteral("MD5"),     QStringLiteral("CRC32")};
// The digest of a file as lower-case hexadecimal text, read a chunk at a time; `cancellation` is
// checked before every chunk.
QString hash(const QUrl& url, const QString& algorithm, const plat::Cancellation& cancellation = {});
// The files grouped by equal SHA-256 digests: larger groups first, then by the first member's path.
QList<QList<QUrl>> grouped(const QList<QUrl>& files, const plat::Cancellation& cancellation = {});

// What `strip` takes out of an image's copy.
enum class Removal {
    location,    // the GPS tags alone; the image data is copied as it is
    allMetadata, // everything but the pixels, which are turned upright and encoded anew
};
// Writes a copy of a single-frame JPEG, PNG, HEIC or TIFF image beside it ("IMG_0042 – no GPS.HEIC",
// "IMG_0042 – clean.HEIC", numbered when taken), proven free of GPS data before it reaches the disk,
// and returns where it went. The type is taken from the contents, never the name.
QUrl strip(const QUrl& url, Removal removal);
// The texts of the QR codes and barcodes in an image, by their top edge, then their left edge; at least one.
QStringList barcodes(const QUrl& url);
// Renames the file so that its extension is lower case ("photo.JPG" → "photo.jpg"), through a
// hidden temporary name where the volume takes both spellings for one name.
void lowercaseExtension(const QUrl& url);

// The root of the Git working copy holding the item.
QUrl gitRoot(const QUrl& url);
// The GitHub page of the item at the commit its working copy is on.
QUrl githubURL(const QUrl& url);

} // namespace QVFiles
