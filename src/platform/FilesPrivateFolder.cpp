// Private folders, apart from the rest of the file layer: the "perform tool" client checks the
// socket's folder with them and must not link the simulated Mac that the other file calls reach.

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::Files {

namespace {

constexpr mode_t privateFolderMode = 0700;

} // namespace

bool makePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return false;
        const QString parent = QFileInfo(path).absolutePath();
        if (parent != path && !QDir().mkpath(parent))
            return false;
        if (::mkdir(name.constData(), privateFolderMode) != 0 && errno != EEXIST)
            return false;
        if (::lstat(name.constData(), &info) != 0)
            return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 07777) != privateFolderMode && ::chmod(name.constData(), privateFolderMode) != 0)
        return false;
    return true;
}

bool isPrivateFolder(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace plat::Files
