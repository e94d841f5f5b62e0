// Moves, copies and removals of whole items: the part of plat::Files that may touch many files.

#include "platform/FileDescriptor.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/FilesStep.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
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

// Where an item is: a name in a folder already open, or a whole path (AT_FDCWD).
struct At {
    int folder;
    QByteArray name;
};

At wholePath(const QString& path)
{
    return {AT_FDCWD, files::encoded(path)};
}

void copyItem(const QString& from, const QString& to, Operation operation);

// Removes the file this copy made at `to` and nothing else: a file someone put there meanwhile,
// in place of the one being written, stays.
void removeMade(const At& to, int made)
{
    struct stat mine {
    }, there{};
    if (::fstat(made, &mine) == 0 && ::fstatat(to.folder, to.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        ::unlinkat(to.folder, to.name.constData(), 0);
}

// Copies the file `from` to a new file at `to`, created there at once and never over anything
// (O_EXCL); a copy that fails removes the file it made.
void copyFile(const QString& from, const At& to, const QString& toPath, Operation operation)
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
    files::enter(FileStep::createFile, toPath, operation);
    // Only this user's until it is whole; its own mode comes last.
    FileDescriptor out(
        ::openat(to.folder, to.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out.get() < 0)
        files::fail(from, operation, errno);
    try {
        copyData(in.get(), out.get(), from, toPath, operation);
        copyAttributes(in.get(), out.get());
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        if (::fchmod(out.get(), info.st_mode & 07777) != 0 || ::futimens(out.get(), times) != 0)
            files::fail(from, operation, errno);
    } catch (...) {
        removeMade(to, out.get());
        throw;
    }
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

// A link is made whole in one step, so it too is made at its target at once.
void copyLink(const QString& from, const At& to, const QString& toPath, const struct stat& info, Operation operation)
{
    const QByteArray source = files::encoded(from);
    QByteArray target(info.st_size > 0 ? info.st_size + 1 : PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(source.constData(), target.data(), target.size());
    if (size < 0)
        files::fail(from, operation, errno);
    if (size >= target.size())
        files::fail(from, operation, ENAMETOOLONG); // grew meanwhile
    target.truncate(size);
    files::enter(FileStep::createLink, toPath, operation);
    if (::symlinkat(target.constData(), to.folder, to.name.constData()) != 0)
        files::fail(from, operation, errno);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(to.folder, to.name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

void copyItem(const QString& from, const QString& to, Operation operation)
{
    files::enter(FileStep::metadata, from, operation);
    struct stat info {};
    if (::lstat(files::encoded(from).constData(), &info) != 0)
        files::fail(from, operation, errno);
    if (S_ISLNK(info.st_mode))
        copyLink(from, wholePath(to), to, info, operation);
    else if (S_ISDIR(info.st_mode))
        copyFolder(from, to, info, operation);
    else if (S_ISREG(info.st_mode))
        copyFile(from, wholePath(to), to, operation);
    else
        files::fail(from, operation, ENOTSUP); // a FIFO, socket or device is no file to copy
}

// Copies the folder `from` beside `to` and puts the copy in place, so that it appears whole;
// nothing is left behind when that fails.
void copyFolderIntoPlace(const QString& from, const QString& to, const struct stat& info, Operation operation)
{
    const QString beside = files::besideName(to);
    try {
        copyFolder(from, beside, info, operation);
        files::placeNew(beside, to, operation);
    } catch (...) {
        removeQuietly(beside);
        throw;
    }
}

} // namespace

// A folder the batch has met: open, with its lock and its case rule read once.
struct Batch::Folder {
    QString path;
    FileDescriptor fd{-1}; // below 0 when it could not be opened: steps then go by the whole path
    bool locked = false;
    bool caseInsensitive = false;
    std::optional<QString> resolved;
    // For look-ups from a reading: what was asked so far, what reading it would cost, and what the
    // readings found: the names of its links, and all its names, as they are on disk.
    qint64 asked = 0;
    std::optional<qint64> size;
    std::optional<QSet<QByteArray>> links;
    std::optional<QSet<QByteArray>> names;
};

Batch::Batch(Lookups lookups) : m_lookups(lookups) {}
Batch::~Batch() = default;

Batch::Folder& Batch::folderOf(const QString& path)
{
    // Most items of a batch come from, or go to, the folder of the item before.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    for (Folder* recent : m_recent)
        if (recent && (slash == 0 ? recent->path == QLatin1String("/")
                                  : slash == recent->path.size() && path.startsWith(recent->path)))
            return *recent;
    const QString parent = files::parentOf(path);
    std::unique_ptr<Folder>& folder = m_folders[parent];
    if (!folder) {
        folder = std::make_unique<Folder>();
        folder->path = parent;
        folder->fd = FileDescriptor(::open(files::encoded(parent).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        folder->locked = FileMeta::isLocked(parent);
        folder->caseInsensitive = Sim::instance().files().isCaseInsensitive(parent);
    }
    m_recent[1] = m_recent[0];
    m_recent[0] = folder.get();
    return *folder;
}

namespace {

// Where `path`, an item of `folder` (open at `fd`), is: by its name in the open folder, or by the
// whole path when the folder is not open or the path is no plain absolute one.
At place(int fd, const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(path).mid(slash + 1);
    if (fd < 0 || !path.startsWith(QLatin1Char('/')) || name.isEmpty() || name == u"." || name == u"..")
        return wholePath(path);
    return {fd, files::encoded(name)};
}

// Before a whole folder is copied: its name must be free, and the copy may not lie inside it.
void refuseFolderTarget(const QString& from, const At& target, const QString& into, Operation operation)
{
    struct stat there {};
    if (::fstatat(target.folder, target.name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0)
        files::fail(from, operation, EEXIST);
    if ((into + QLatin1Char('/')).startsWith(resolved(from) + QLatin1Char('/')))
        files::fail(from, operation, EINVAL); // a copy there would copy itself
}

// Copies the item `from` (as `info` found it) to the free name `to`: a file or a link is made at
// its target at once, never over anything; a folder is made beside it and put in place whole.
void copyTo(const QString& from, const struct stat& info, const At& target, const QString& to, Operation operation)
{
    if (S_ISREG(info.st_mode))
        copyFile(from, target, to, operation);
    else if (S_ISLNK(info.st_mode))
        copyLink(from, target, to, info, operation);
    else if (S_ISDIR(info.st_mode))
        copyFolderIntoPlace(from, to, info, operation);
    else
        files::fail(from, operation, ENOTSUP); // a FIFO, socket or device is no file to copy
}

// The names in the folder open at `fd` as they are on disk: all of them, or those of its links
// (and of any entry whose type cannot be told, which is then looked at whole); none when the
// folder cannot be read.
std::optional<QSet<QByteArray>> readListing(int fd, bool linksOnly)
{
    const int opened = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return std::nullopt;
    DIR* dir = ::fdopendir(opened);
    if (!dir) {
        ::close(opened);
        return std::nullopt;
    }
    QSet<QByteArray> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (isDot(entry->d_name))
            continue;
        bool link = entry->d_type == DT_LNK;
        if (linksOnly && entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            link = ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(info.st_mode);
        }
        if (!linksOnly || link)
            names.insert(QByteArray(entry->d_name));
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        return std::nullopt;
    return names;
}

struct stat itemAt(const QString& path, Operation operation)
{
    struct stat info {};
    if (::lstat(files::encoded(path).constData(), &info) != 0)
        files::fail(path, operation, errno);
    return info;
}

} // namespace

const QString& Batch::resolvedFolder(Folder& folder)
{
    if (!folder.resolved)
        folder.resolved = resolved(folder.path);
    return *folder.resolved;
}

void Batch::move(const QString& from, const QString& to)
{
    Folder& out = folderOf(from);
    Folder& into = folderOf(to);
    const At source = place(out.fd.get(), from);
    const At target = place(into.fd.get(), to);
    if (FileMeta::isLocked(source.folder, source.name, from))
        throw FileError::locked(from, Operation::move, from);
    if (out.locked)
        throw FileError::locked(from, Operation::move, out.path);
    if (into.locked)
        throw FileError::locked(to, Operation::move, into.path);
    if (into.caseInsensitive && files::takenIgnoringCase(to))
        files::fail(from, Operation::move, EEXIST);
    int error = files::step(FileStep::rename, to);
    if (error == 0) {
        if (::renameat2(source.folder, source.name.constData(), target.folder, target.name.constData(),
                        RENAME_NOREPLACE) == 0)
            return;
        error = errno;
    }
    if (error == EXDEV) {
        const struct stat info = itemAt(from, Operation::move);
        if (S_ISDIR(info.st_mode))
            refuseFolderTarget(from, target, resolvedFolder(into), Operation::move);
        // The original goes once its copy is in place, so nothing in it may refuse to go.
        if (const QString locked = files::lockedWithin(from); !locked.isEmpty())
            throw FileError::locked(from, Operation::move, locked);
        copyTo(from, info, target, to, Operation::move);
        // The copy is whole and in place; only now does the original go. When it cannot, the
        // move is half done, and says so.
        try {
            removeAt(source.folder, source.name, from, Watched::yes);
        } catch (const FileError& kept) {
            throw FileError::originalKept(kept.code(), from, to);
        }
        return;
    }
    if (error == EINVAL && !S_ISDIR(itemAt(from, Operation::move).st_mode)) {
        // A file system without the no-replace rename: a hard link never replaces either.
        if (::linkat(source.folder, source.name.constData(), target.folder, target.name.constData(), 0) != 0)
            files::fail(from, Operation::move, errno);
        ::unlinkat(source.folder, source.name.constData(), 0);
        return;
    }
    files::fail(from, Operation::move, error);
}

bool Batch::listed(Folder& folder, const QByteArray& name, Listing listing, bool& found)
{
    // Where names compare without case, another spelling counts: each is looked up.
    if (m_lookups != Lookups::listing || folder.fd.get() < 0 || folder.caseInsensitive)
        return false;
    std::optional<QSet<QByteArray>>& read = listing == Listing::links ? folder.links : folder.names;
    if (!read) {
        if (!folder.size) {
            struct stat info {};
            folder.size = ::fstat(folder.fd.get(), &info) == 0 ? qint64(info.st_size) : -1;
        }
        // A look-up costs about what reading 256 bytes of a folder does.
        if (*folder.size < 0 || ++folder.asked * 256 < *folder.size)
            return false;
        read = readListing(folder.fd.get(), listing == Listing::links);
        if (!read) {
            folder.size = -1; // unreadable: looked up name by name
            return false;
        }
    }
    found = read->contains(name);
    return true;
}

bool Batch::isSymbolicLink(const QString& path)
{
    Folder& folder = folderOf(path);
    const At at = place(folder.fd.get(), path);
    if (bool found = false; at.folder == folder.fd.get() && listed(folder, at.name, Listing::links, found))
        return found;
    struct stat info {};
    if (::fstatat(at.folder, at.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISLNK(info.st_mode);
    return folder.caseInsensitive && Files::isSymbolicLink(path);
}

bool Batch::isTaken(const QString& path)
{
    Folder& folder = folderOf(path);
    const At at = place(folder.fd.get(), path);
    if (bool found = false; at.folder == folder.fd.get() && listed(folder, at.name, Listing::names, found))
        return found;
    struct stat info {};
    return ::fstatat(at.folder, at.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 ||
           (folder.caseInsensitive && files::takenIgnoringCase(path));
}

void Batch::copy(const QString& from, const QString& to)
{
    Folder& into = folderOf(to);
    if (into.locked)
        throw FileError::locked(to, Operation::copy, into.path);
    if (into.caseInsensitive && files::takenIgnoringCase(to))
        files::fail(from, Operation::copy, EEXIST);
    const At target = place(into.fd.get(), to);
    files::enter(FileStep::metadata, from, Operation::copy);
    const struct stat info = itemAt(from, Operation::copy);
    if (S_ISDIR(info.st_mode))
        refuseFolderTarget(from, target, resolvedFolder(into), Operation::copy);
    copyTo(from, info, target, to, Operation::copy);
}

void Batch::createFile(const QString& path, const QByteArray& bytes)
{
    files::enter(FileStep::createFile, path, Operation::create);
    Folder& into = folderOf(path);
    if (into.locked)
        throw FileError::locked(path, Operation::create, into.path);
    if (into.caseInsensitive && files::takenIgnoringCase(path))
        files::fail(path, Operation::create, EEXIST);
    const At target = place(into.fd.get(), path);
    FileDescriptor out(
        ::openat(target.folder, target.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (out.get() < 0)
        files::fail(path, Operation::create, errno);
    try {
        files::writeAll(out.get(), bytes, path);
    } catch (...) {
        removeMade(target, out.get());
        throw;
    }
}

void move(const QString& from, const QString& to)
{
    Batch().move(from, to);
}

void copy(const QString& from, const QString& to)
{
    Batch().copy(from, to);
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
