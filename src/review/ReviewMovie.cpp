#include "review/ReviewMovie.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"
#include "platform/FileMeta.h"

ReviewMovie::ReviewMovie(const QUrl& chosen)
{
    const QUrl standardized =
        chosen.isLocalFile() ? QUrl::fromLocalFile(QVFiles::path::standardized(QVFiles::path::of(chosen))) : chosen;
    const QUrl checked = QVFiles::file(standardized);
    const plat::FileMeta meta = plat::FileMeta::read(QVFiles::path::of(checked));
    // Linux has no cloud placeholders; an alias is the one stand-in for a file kept elsewhere.
    if (meta.aliasTarget)
        throw FileActionError(QStringLiteral("Choose a local movie file."));
    url = checked;
    inode = meta.identity.inode;
    device = meta.identity.device;
    modified = meta.modifiedNs;
    bytes = meta.size;
}

void ReviewMovie::verify() const
{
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
    return qHashMulti(seed, movie.url, movie.inode, movie.device, movie.modified, movie.bytes);
}
