// Moves, copies and removals of whole items: the part of plat::Files that may touch many files.

#include "platform/FileDescriptor.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/FilesStep.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace plat::Files {

namespace {

using Operation = FileError::Operation;

constexpr size_t copyChunk = 1 << 20;

// Whether the test side may watch and fail the removals: not while cleaning up after a failure,
// which must not fail on its own.
enum class Watched { yes, no };

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Removes `name` in the folder open at `parent` (and everything in it), never following a link:
// every step is taken relative to an open folder, so a link swapped in meanwhile is removed, not
// entered. `path` names the item for errors and the test side.
void removeAt(int parent, const QByteArray& name, const QString& path, Watched watched)
{
    if (watched == Watched::yes)
        files::enter(FileStep::remove, path, Operation::remove);
    struct stat info {};
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        files::fail(path, Operation::remove, errno);
    if (S_ISDIR(info.st_mode)) {
        const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            files::fail(path, Operation::remove, errno);
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            files::fail(path, Operation::remove, errno);
        }
        std::vector<QByteArray> names;
        while (const dirent* entry = ::readdir(dir))
            if (!isDot(entry->d_name))
                names.emplace_back(entry->d_name);
        try {
            for (const QByteArray& child : names)
                removeAt(fd, child, path + QLatin1Char('/') + files::decoded(child), watched);
        } catch (...) {
            ::closedir(dir);
            throw;
        }
        ::closedir(dir);
        if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0)
            files::fail(path, Operation::remove, errno);
        return;
    }
    if (::unlinkat(parent, name.constData(), 0) != 0)
        files::fail(path, Operation::remove, errno);
}

void removeQuietly(const QString& path)
{
    try {
        removeAt(AT_FDCWD, files::encoded(path), path, Watched::no);
    } catch (const FileError&) {
    }
}

void copyAttributes(int from, int to)
{
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, Qt::Uninitialized);
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got <= 0)
        return;
    for (const QByteArray& name : names.left(got).split('\0')) {
        if (!name.startsWith("user.") || !FileMeta::carriedByCopy(name))
            continue;
        const ssize_t length = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, Qt::Uninitialized);
        const ssize_t read = ::fgetxattr(from, name.constData(), value.data(), value.size());
        // Flags are what a Mac would keep; a volume without attributes loses them, as a Mac's
        // FAT disk does, and the copy goes on.
        if (read >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), size_t(read), 0);
    }
}

// Copies the data of the open file `in` to `out`, a chunk at a time: in the kernel where it can,
// else through a buffer.
void copyData(int in, int out, const QString& from, const QString& to, Operation operation)
{
    bool inKernel = true;
    QByteArray buffer;
    for (;;) {
        if (const int error = files::step(FileStep::write, to))
            files::fail(from, operation, error);
        ssize_t done = -1;
        if (inKernel) {
            done = ::copy_file_range(in, nullptr, out, nullptr, copyChunk, 0);
            if (done < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
                inKernel = false;
        }
        if (!inKernel) {
            if (buffer.isEmpty())
                buffer.resize(copyChunk);
            done = ::read(in, buffer.data(), copyChunk);
            for (ssize_t written = 0; done > 0 && written < done;) {
                const ssize_t step = ::write(out, buffer.constData() + written, size_t(done - written));
                if (step < 0 && errno == EINTR)
                    continue;
                if (step <= 0)
                    files::fail(from, operation, step < 0 ? errno : ENOSPC);
                written += step;
            }
        }
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            files::fail(from, operation, errno);
        if (done == 0)
            return;
    }
}

void copyItem(const QString& from, const QString& to, Operation operation);

void copyFile(const QString& from, const QString& to, Operation operation)
{
    files::enter(FileStep::open, from, operation);
    FileDescriptor in(
        ::open(files::encoded(from).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (in.get() < 0)
        files::fail(from, operation, errno);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        files::fail(from, operation, errno);
    if (!S_ISREG(info.st_mode))
        files::fail(from, operation, EINVAL); // changed under us
    files::enter(FileStep::createFile, to, operation);
    FileDescriptor out(
        ::open(files::encoded(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out.get() < 0)
        files::fail(from, operation, errno);
    copyData(in.get(), out.get(), from, to, operation);
    copyAttributes(in.get(), out.get());
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::fchmod(out.get(), info.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0)
        files::fail(from, operation, errno);
}

void copyFolder(const QString& from, const QString& to, const struct stat& info, Operation operation)
{
    files::enter(FileStep::createFolder, to, operation);
    // Private until it is whole; its own mode comes last, so a read-only folder can be filled.
    if (::mkdir(files::encoded(to).constData(), 0700) != 0)
        files::fail(from, operation, errno);
    for (const Entry& entry : list(from))
        copyItem(from + QLatin1Char('/') + entry.name, to + QLatin1Char('/') + entry.name, operation);
    const FileDescriptor in(::open(files::encoded(from).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const FileDescriptor out(::open(files::encoded(to).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0 || out.get() < 0)
        files::fail(from, operation, errno);
    copyAttributes(in.get(), out.get());
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::fchmod(out.get(), info.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0)
        files::fail(from, operation, errno);
}

void copyLink(const QString& from, const QString& to, const struct stat& info, Operation operation)
{
    const QByteArray source = files::encoded(from);
    QByteArray target(info.st_size > 0 ? info.st_size + 1 : PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(source.constData(), target.data(), target.size());
    if (size < 0)
        files::fail(from, operation, errno);
    if (size >= target.size())
        files::fail(from, operation, ENAMETOOLONG); // grew meanwhile
    target.truncate(size);
    files::enter(FileStep::createLink, to, operation);
    const QByteArray copy = files::encoded(to);
    if (::symlink(target.constData(), copy.constData()) != 0)
        files::fail(from, operation, errno);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, copy.constData(), times, AT_SYMLINK_NOFOLLOW);
}

void copyItem(const QString& from, const QString& to, Operation operation)
{
    files::enter(FileStep::metadata, from, operation);
    struct stat info {};
    if (::lstat(files::encoded(from).constData(), &info) != 0)
        files::fail(from, operation, errno);
    if (S_ISLNK(info.st_mode))
        copyLink(from, to, info, operation);
    else if (S_ISDIR(info.st_mode))
        copyFolder(from, to, info, operation);
    else if (S_ISREG(info.st_mode))
        copyFile(from, to, operation);
    else
        files::fail(from, operation, ENOTSUP); // a FIFO, socket or device is no file to copy
}

// Copies `from` beside `to` and puts the copy in place; nothing is left behind when that fails.
void copyIntoPlace(const QString& from, const QString& to, Operation operation)
{
    const QString beside = files::besideName(to);
    try {
        copyItem(from, beside, operation);
        files::placeNew(beside, to, operation);
    } catch (...) {
        removeQuietly(beside);
        throw;
    }
}

// Whether `to` would lie inside the folder `from`: a copy there would copy itself.
bool inside(const QString& from, const QString& to)
{
    const QString folder = resolved(from);
    return (resolved(files::parentOf(to)) + QLatin1Char('/')).startsWith(folder + QLatin1Char('/'));
}

} // namespace

void move(const QString& from, const QString& to)
{
    const QByteArray source = files::encoded(from);
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0)
        files::fail(from, Operation::move, errno);
    files::refuseLocked(from, Operation::move, files::Guard::itemAndEntry);
    files::refuseLocked(to, Operation::move, files::Guard::entry);
    if (files::takenIgnoringCase(to))
        files::fail(from, Operation::move, EEXIST);
    int error = files::step(FileStep::rename, to);
    if (error == 0) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, files::encoded(to).constData(), RENAME_NOREPLACE) == 0)
            return;
        error = errno;
    }
    if (error == EXDEV) {
        if (isTaken(to))
            files::fail(from, Operation::move, EEXIST);
        if (inside(from, to))
            files::fail(from, Operation::move, EINVAL);
        // The original goes once its copy is in place, so nothing in it may refuse to go.
        if (const QString locked = files::lockedWithin(from); !locked.isEmpty())
            throw FileError::locked(from, Operation::move, locked);
        copyIntoPlace(from, to, Operation::move);
        // The copy is whole and in place; only now does the original go. When it cannot, the
        // move is half done, and says so.
        try {
            removeAt(AT_FDCWD, source, from, Watched::yes);
        } catch (const FileError& kept) {
            throw FileError::originalKept(kept.code(), from, to);
        }
        return;
    }
    if (error == EINVAL && !S_ISDIR(info.st_mode)) {
        // A file system without the no-replace rename: a hard link never replaces either.
        if (::link(source.constData(), files::encoded(to).constData()) != 0)
            files::fail(from, Operation::move, errno);
        ::unlink(source.constData());
        return;
    }
    files::fail(from, Operation::move, error);
}

void copy(const QString& from, const QString& to, Placement placement)
{
    files::refuseLocked(to, Operation::copy, files::Guard::entry);
    if (isTaken(to))
        files::fail(from, Operation::copy, EEXIST);
    // Only a folder can hold its own copy; a file needs no walk along both paths.
    struct stat info {};
    const bool folder = ::lstat(files::encoded(from).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    if (folder && inside(from, to))
        files::fail(from, Operation::copy, EINVAL);
    if (placement == Placement::direct)
        copyItem(from, to, Operation::copy);
    else
        copyIntoPlace(from, to, Operation::copy);
}

void removeTree(const QString& path)
{
    files::refuseLocked(path, Operation::remove, files::Guard::itemAndEntry);
    // Checked before anything goes, so a refusal leaves the whole tree.
    if (const QString locked = files::lockedWithin(path); !locked.isEmpty())
        throw FileError::locked(path, Operation::remove, locked);
    removeAt(AT_FDCWD, files::encoded(path), path, Watched::yes);
}

void removeFile(const QString& path)
{
    files::refuseLocked(path, Operation::remove, files::Guard::itemAndEntry);
    files::enter(FileStep::remove, path, Operation::remove);
    const QString parent = files::parentOf(path);
    const QByteArray name = files::encoded(QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    const FileDescriptor folder(
        ::open(files::encoded(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (folder.get() < 0)
        files::fail(path, Operation::remove, errno);
    struct stat info {};
    if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        files::fail(path, Operation::remove, errno);
    if (S_ISDIR(info.st_mode))
        files::fail(path, Operation::remove, EISDIR);
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        files::fail(path, Operation::remove, EINVAL);
    // Without AT_REMOVEDIR: whatever stands there by now, a folder is never removed.
    if (::unlinkat(folder.get(), name.constData(), 0) != 0)
        files::fail(path, Operation::remove, errno);
}

} // namespace plat::Files
