/*
 * Records a movie file as a value made of its URL, inode, device, modification time and size, and
 * later proves that the file still matches. The public constructor standardizes and checks the
 * URL, then passes freshly read metadata to the static factory, which does the type checks and
 * fills the fields. Verification repeats that whole admission and compares the two values, and the
 * path for reading media is given out only after it succeeds.
 */
#include "review/ReviewMovie.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileMeta.h"

ReviewMovie::ReviewMovie(const QUrl& chosen)
{
    const QUrl standardized =
        chosen.isLocalFile() ? QUrl::fromLocalFile(QVFiles::path::standardized(QVFiles::path::of(chosen))) : chosen;
    // QVFiles::file's checks, with the metadata read once.
    QVFiles::check(standardized);
    *this = admitted(standardized, plat::FileMeta::read(QVFiles::path::of(standardized)));
}

ReviewMovie ReviewMovie::admitted(const QUrl& standardized, const plat::FileMeta& meta)
{
    if (meta.type != plat::FileMeta::Type::regular)
        throw FileActionError(QStringLiteral("Select regular files for this action."));
    // An alias, or a cloud placeholder whose content is not here, stands in for a file kept elsewhere.
    if (meta.aliasTarget || meta.cloud == plat::FileMeta::Cloud::placeholder)
        throw FileActionError(QStringLiteral("Choose a local movie file."));
    ReviewMovie movie;
    movie.url = standardized;
    movie.inode = meta.identity.inode;
    movie.device = meta.identity.device;
    movie.modified = meta.modifiedNs;
    movie.bytes = meta.size;
    return movie;
}

void ReviewMovie::verify() const
{
    // A file that can no longer be admitted throws its own reason here. The comparison then covers
    // all five fields, so a rewrite of the same size with a new modification time still counts as
    // changed.
    const ReviewMovie fresh(url);
    if (fresh != *this)
        throw FileActionError(QStringLiteral("“%1” changed on disk. Add it again before continuing.")
                                  .arg(QVFiles::path::lastName(QVFiles::path::of(url))));
}

QString ReviewMovie::asset() const
{
    verify();
    return QVFiles::path::of(url);
}

size_t qHash(const ReviewMovie& movie, size_t seed)
{
    // Hashes the same five fields the defaulted == compares, so equal movies hash alike.
    return qHashMulti(seed, movie.url, movie.inode, movie.device, movie.modified, movie.bytes);
}
