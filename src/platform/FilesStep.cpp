#include "platform/FilesStep.h"

#include "platform/FileMeta.h"
#include "platform/Uuid.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat::files {

namespace {

using Operation = FileError::Operation;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString spelledOnDisk(const QString& path)
{
    const QString parent = parentOf(path);
    if (!Sim::instance().files().isCaseInsensitive(parent))
        return {};
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    std::unique_ptr<DIR, DirCloser> dir(::opendir(encoded(parent).constData()));
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir.get())) {
        const QString other = QFile::decodeName(entry->d_name);
        if (other != name && other.compare(name, Qt::CaseInsensitive) == 0)
            return parent == QLatin1String("/") ? QLatin1Char('/') + other : parent + QLatin1Char('/') + other;
    }
    return {};
}

QString besideName(const QString& target)
{
    return parentOf(target) + QStringLiteral("/.quorvantelis-") + uuidString();
}

bool takenIgnoringCase(const QString& path)
{
    return !spelledOnDisk(path).isEmpty();
}

void placeNew(const QString& from, const QString& to, Operation operation)
{
    if (const int error = step(FileStep::rename, to))
        fail(to, operation, error);
    if (takenIgnoringCase(to))
        fail(to, operation, EEXIST);
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    const int error = errno;
    struct stat info {};
    // A file system without the no-replace rename: a hard link never replaces either. A folder
    // cannot be linked, and a plain rename could replace an empty one, so it stays where it is.
    if (error == EINVAL && ::lstat(source.constData(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        if (::link(source.constData(), target.constData()) != 0)
            fail(to, operation, errno);
        ::unlink(source.constData());
        return;
    }
    fail(to, operation, error);
}

void refuseLocked(const QString& path, Operation operation, Guard guard)
{
    if (guard != Guard::entry && FileMeta::isLocked(path))
        throw FileError::locked(path, operation, path);
    if (guard != Guard::item) {
        const QString folder = parentOf(path);
        if (FileMeta::isLocked(folder))
            throw FileError::locked(path, operation, folder);
    }
}

QString lockedWithin(const QString& path)
{
    if (FileMeta::isLocked(path))
        return path;
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    std::unique_ptr<DIR, DirCloser> dir(::opendir(encoded(path).constData()));
    if (!dir)
        return {};
    std::vector<QString> children;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
            children.push_back(path + QLatin1Char('/') + QFile::decodeName(name));
    }
    dir.reset();
    for (const QString& child : children)
        if (const QString locked = lockedWithin(child); !locked.isEmpty())
            return locked;
    return {};
}

} // namespace plat::files
