#include "platform/Trash.h"

#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/FilesStep.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace plat::Trash {

namespace {

using Operation = FileError::Operation;

// The home Trash must be there before Qt is asked: without it Qt 6.4 warns and fills "files" and
// "info" folders in the working directory instead.
void ensureHomeTrash(const QString& path)
{
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    for (const QString& folder : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        struct stat info {};
        if (::stat(files::encoded(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (!Files::makePrivateFolder(folder))
            files::fail(path, Operation::trash, EACCES);
    }
}

} // namespace

QString moveToTrash(const QString& path)
{
    files::enter(FileStep::trash, path, Operation::trash);
    struct stat info {};
    if (::lstat(files::encoded(path).constData(), &info) != 0)
        files::fail(path, Operation::trash, errno);
    files::refuseLocked(path, Operation::trash, files::Guard::itemAndEntry);
    ensureHomeTrash(path);
    QString whereTo;
    errno = 0;
    if (!QFile::moveToTrash(path, &whereTo))
        files::fail(path, Operation::trash, errno != 0 ? errno : EIO);
    return whereTo;
}

} // namespace plat::Trash
