/*
 * Reads, lists, creates and changes files through direct Linux calls, and resolves paths and
 * temporary names. Failure is told in two ways: the bounded readers, `keepAside` and the yes-or-no
 * queries put it in their result, while the rest mostly throw through `files::fail`. Functions
 * that change an item at a given path first pass `files::enter` and then `files::refuseLocked`,
 * before anything on disk is touched. New content goes to a hidden file beside its destination and
 * is flushed there before it takes the real name, so a half-written file does not appear under
 * that name.
 */
#include "platform/Files.h"

#include "platform/Clock.h"
#include "platform/FileDescriptor.h"
#include "platform/FileMeta.h"
#include "platform/FilesStep.h"
#include "platform/Paths.h"
#include "platform/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <optional>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat::Files {

namespace {

using Descriptor = FileDescriptor;

// ENOTDIR counts as missing too: in /a/b/c with b a plain file, there can be no c.
ReadStatus statusOf(int error)
{
    return error == ENOENT || error == ENOTDIR ? ReadStatus::missing : ReadStatus::failed;
}

} // namespace

namespace {

// Opens a regular file at `path` for a bounded read, or says why not; `size` is its size then.
ReadResult openRegular(const QString& path, Descriptor& fd, qint64& size)
{
    // `step` returns its error instead of throwing, which lets the readers report it in their
    // result.
    if (const int error = files::step(FileStep::open, path))
        return {statusOf(error), {}, error};
    const QByteArray name = files::encoded(path);
    // Look before opening: opening some devices has effects of its own.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return {statusOf(errno), {}, errno};
    if (!S_ISREG(info.st_mode))
        return {ReadStatus::notRegular, {}};
    // Non-blocking, so a FIFO swapped in since the look cannot hold the open.
    fd = Descriptor(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return {statusOf(errno), {}, errno};
    // The path may have come to name something else between the look and the open, so type and
    // size are taken again from the descriptor that will be read.
    if (::fstat(fd.get(), &info) != 0)
        return {ReadStatus::failed, {}, errno};
    if (!S_ISREG(info.st_mode))
        return {ReadStatus::notRegular, {}};
    size = qint64(info.st_size);
    return {ReadStatus::ok, {}};
}

} // namespace

// Takes the whole file or nothing: content above `limit` bytes gives tooLarge, never a shortened
// result. The size at opening is only a first estimate, since the file may grow or shrink while it
// is read.
ReadResult readRegular(const QString& path, qint64 limit)
{
    Descriptor fd(-1);
    qint64 size = 0;
    if (ReadResult opened = openRegular(path, fd, size); opened.status != ReadStatus::ok)
        return opened;
    if (size > limit)
        return {ReadStatus::tooLarge, {}};

    QByteArray bytes;
    // With 10 bytes on disk the buffer holds 11: one read takes 10, the next returns 0 and the
    // loop ends without growing the buffer.
    bytes.resize(qsizetype(size) + 1); // one more byte tells a file that grew
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                return {ReadStatus::tooLarge, {}};
            // The buffer never exceeds limit + 1 bytes, enough to prove the file too large. With
            // limit 15 and a full buffer of 11 it becomes min(22, 16) = 16; if those fill as well,
            // the check above ends the read.
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(limit) + 1));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0) {
            // A signal interrupted the read before any byte arrived; it is simply tried again.
            if (errno == EINTR)
                continue;
            return {ReadStatus::failed, {}, errno};
        }
        if (got == 0)
            break;
        used += got;
    }
    if (used > limit)
        return {ReadStatus::tooLarge, {}};
    bytes.truncate(used);
    return {ReadStatus::ok, bytes};
}

// Reads at most `length` bytes from the beginning; a longer file is no error here, unlike in
// `readRegular`.
ReadResult readStart(const QString& path, qint64 length)
{
    Descriptor fd(-1);
    qint64 size = 0;
    if (ReadResult opened = openRegular(path, fd, size); opened.status != ReadStatus::ok)
        return opened;
    QByteArray bytes;
    // Asking for 512 bytes of a 100-byte file gives 100, and a negative length gives an empty
    // result with status ok. The inner max keeps the upper bound from falling below the lower,
    // which clamp requires.
    bytes.resize(qsizetype(std::clamp<qint64>(length, 0, std::max<qint64>(size, 0))));
    qsizetype used = 0;
    while (used < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {ReadStatus::failed, {}, errno};
        }
        if (got == 0)
            break; // it shrank meanwhile
        used += got;
    }
    bytes.truncate(used);
    return {ReadStatus::ok, bytes};
}

// Renames the file within its folder and returns the new path, or an empty string when it was not
// moved. The folder's lock counts as well, because a rename changes the folder's entries.
QString keepAside(const QString& path)
{
    // What the user locked stays where it is: the caller then leaves it untouched.
    if (FileMeta::isLocked(path) || FileMeta::isLocked(QFileInfo(path).absolutePath()))
        return {};
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = files::encoded(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Files set aside within the same second share a stamp: the first target has no suffix,
        // later attempts add -1, -2 and so on up to -99.
        const QString suffix = attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString target = QStringLiteral("%1.unreadable-%2%3").arg(path, stamp, suffix);
        const QByteArray to = files::encoded(target);
        // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the
        // rename, so a file set aside earlier is not overwritten. Only that refusal leads to
        // another attempt.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

namespace {

using Operation = FileError::Operation;

constexpr int linkLimit = 40; // as the kernel's own resolution

// Closes the folder on each way out of `list`, an exception included; unique_ptr does not call it
// for a null pointer.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

EntryType typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryType::regular;
    if (S_ISDIR(mode))
        return EntryType::directory;
    if (S_ISLNK(mode))
        return EntryType::symbolicLink;
    return EntryType::other;
}

// Some file systems do not report a type with the entry (DT_UNKNOWN). None then tells `list` to
// ask for it separately.
std::optional<EntryType> typeOf(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return EntryType::regular;
    case DT_DIR:
        return EntryType::directory;
    case DT_LNK:
        return EntryType::symbolicLink;
    case DT_UNKNOWN:
        return std::nullopt;
    default:
        return EntryType::other;
    }
}

// How `resolved` walks a path: asking the disk at each name, or by the names alone once it knows
// there is no link along it.
enum class Walk { onDisk, byName };

// Takes one name at a time from `pending` and appends it to `done`. With l a link to /x/y,
// /a/l/../b becomes /x/b on disk, because the link is replaced before the ".." is applied; by name
// alone it would be /a/b.
QString walk(const QString& path, Walk how)
{
    QStringList pending = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString done; // the resolved part; empty for the root
    int links = 0;
    bool beyond = how == Walk::byName; // past the first missing item the rest is only text
    while (!pending.isEmpty()) {
        const QString component = pending.takeFirst();
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            // Drops the last name: /a/b becomes /a, and /a becomes empty, the root. At the root
            // there is no slash to find, and the max turns -1 into 0, so ".." stays there.
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf(QLatin1Char('/'))));
            continue;
        }
        const QString next = done + QLatin1Char('/') + component;
        if (!beyond) {
            const QByteArray name = files::encoded(next);
            struct stat info {};
            if (::lstat(name.constData(), &info) != 0) {
                // Once set, this stays set, so a later ".." cannot bring back the link lookups.
                beyond = true;
            } else if (S_ISLNK(info.st_mode)) {
                QByteArray target(PATH_MAX, Qt::Uninitialized);
                const ssize_t size = ::readlink(name.constData(), target.data(), target.size());
                // A target that fills the buffer may have been cut off, so it counts as
                // unreadable. The count ends loops: the 41st link is kept as a plain name.
                if (size > 0 && size < target.size() && ++links <= linkLimit) {
                    const QString text = files::decoded(target.left(size));
                    // The target's names go before the remaining ones, since they may hold links
                    // and ".." of their own. `done` is still the folder holding the link, which is
                    // where a relative target starts; an absolute one starts again at the root.
                    pending = text.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
                    if (text.startsWith(QLatin1Char('/')))
                        done.clear();
                    continue;
                }
                beyond = true; // a loop or an unreadable link: kept as written
            }
        }
        done = next;
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

// Whether `path` is absolute and names no "." or "..", with no empty name and no slash at its end:
// walked by its names, it stays as it is.
bool plain(QStringView path)
{
    if (path == u"/")
        return true;
    if (!path.startsWith(u'/') || path.endsWith(u'/'))
        return false;
    // For /a//b the first name is "a"; the next starts at the second slash and is empty, so the
    // path is not plain.
    for (qsizetype start = 1; start < path.size();) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        const QStringView name = path.sliced(start, end - start);
        if (name.isEmpty() || name == u"." || name == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

// 0 when the whole path exists without a symbolic link anywhere along it, its last name included;
// else the kernel's errno (ELOOP for a link, ENOENT for a missing name).
int linksAlong(const QString& path)
{
    struct open_how how {};
    // O_PATH only locates the item, so no permission to read it is needed and opening it has no
    // effect on a device.
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const QByteArray name = files::encoded(path);
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, name.constData(), &how, sizeof how);
    // Errors that say nothing about links, such as ENOSYS from a kernel without this call, are
    // returned too; `resolved` then falls back to asking the disk name by name.
    if (fd < 0)
        return errno;
    ::close(int(fd));
    return 0;
}

} // namespace

// Entries come in the order the system gives them, unsorted. Names beginning with a dot are
// included, except "." and ".." themselves.
std::vector<Entry> list(const QString& folder)
{
    files::enter(FileStep::list, folder, Operation::list);
    Dir dir(::opendir(files::encoded(folder).constData()));
    if (!dir)
        files::fail(folder, Operation::list, errno);
    std::vector<Entry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // must be cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                files::fail(folder, Operation::list, errno);
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        std::optional<EntryType> type = typeOf(entry->d_type);
        if (!type) {
            struct stat info {};
            // Asked relative to the open folder and without following a link, so a link is listed
            // as a link. An entry that vanished meanwhile is still listed, as other.
            type = ::fstatat(::dirfd(dir.get()), name, &info, AT_SYMLINK_NOFOLLOW) == 0 ? typeOf(info.st_mode)
                                                                                        : EntryType::other;
        }
        entries.push_back({files::decoded(name), *type});
    }
    return entries;
}

// The descriptor serves as a starting point for calls relative to the folder, not for reading its
// contents. Failure is not thrown: the descriptor is then negative, and `FileMeta::readIn` answers
// that by using the full path.
FileDescriptor openFolder(const QString& path)
{
    return FileDescriptor(::open(files::encoded(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

QString resolved(const QString& path)
{
    // Most paths hold no link at all: one call tells, and the names are then the answer (the
    // path itself when it has no "." or ".." to apply).
    const int found = linksAlong(path);
    if (found == 0)
        return plain(path) ? path : walk(path, Walk::byName);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    // This is the usual case of a file about to be created, such as /a/b/new with /a/b present and
    // free of links. A dangling link as the last name does not come here, because it gives ELOOP
    // rather than ENOENT.
    if (found == ENOENT && slash > 0 && last != QLatin1String(".") && last != QLatin1String("..") &&
        linksAlong(path.left(slash)) == 0)
        return walk(path, Walk::byName); // only the last name is missing
    return walk(path, Walk::onDisk);
}

// Follows links, so a link whose target is gone does not exist here, though `isTaken` reports its
// name as taken.
bool exists(const QString& path)
{
    struct stat info {};
    if (::stat(files::encoded(path).constData(), &info) == 0)
        return true;
    // Only a missing name is worth a search for another spelling; any other failure, such as a
    // folder that may not be entered, counts as not existing.
    if (errno != ENOENT)
        return false;
    const QString spelled = files::spelledOnDisk(path);
    return !spelled.isEmpty() && ::stat(files::encoded(spelled).constData(), &info) == 0;
}

bool isSymbolicLink(const QString& path)
{
    struct stat info {};
    if (::lstat(files::encoded(path).constData(), &info) == 0)
        return S_ISLNK(info.st_mode);
    const QString spelled = files::spelledOnDisk(path);
    return !spelled.isEmpty() && ::lstat(files::encoded(spelled).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool isTaken(const QString& path)
{
    struct stat info {};
    return ::lstat(files::encoded(path).constData(), &info) == 0 || files::takenIgnoringCase(path);
}

// Unlike `readRegular`, this refuses a link as the last name. The open does not wait on a FIFO,
// and the type check afterwards turns away whatever is not a regular file.
FileDescriptor openForReading(const QString& path)
{
    files::enter(FileStep::open, path, Operation::read);
    FileDescriptor fd(
        ::open(files::encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd.get() < 0)
        files::fail(path, Operation::read, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        files::fail(path, Operation::read, errno);
    if (!S_ISREG(info.st_mode))
        files::fail(path, Operation::read, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    return fd;
}

namespace {

// Writes `bytes` to a new hidden file beside `path` and returns its name; nothing is left behind
// when that fails. `mode`, when given, replaces the file's creation mode.
QString writeBeside(const QString& path, const QByteArray& bytes, Operation operation, std::optional<mode_t> mode)
{
    const QString beside = files::besideName(path);
    const QByteArray besideName = files::encoded(beside);
    try {
        // O_EXCL makes the open fail if the name is in use, so no existing file is written over.
        // The mode 0666 is still reduced by the process's umask.
        FileDescriptor fd(::open(besideName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.get() < 0)
            files::fail(path, operation, errno);
        files::writeAll(fd.get(), bytes, path);
        // Set on the open file because the umask does not apply here: a file that had 0666 gets
        // 0666 back, where creation under umask 022 would give 0644.
        if (mode && ::fchmod(fd.get(), *mode) != 0)
            files::fail(path, Operation::write, errno);
        // The content must reach the disk before the file gets its real name; otherwise a crash
        // could leave that name on an empty or partial file.
        if (::fsync(fd.get()) != 0)
            files::fail(path, Operation::write, errno);
    } catch (...) {
        ::unlink(besideName.constData());
        throw;
    }
    return beside;
}

} // namespace

void createFile(const QString& path, const QByteArray& bytes)
{
    files::enter(FileStep::createFile, path, Operation::create);
    files::refuseLocked(path, Operation::create, files::Guard::entry);
    struct stat info {};
    // Checked before any content is written. lstat does not follow links, so even a dangling one
    // occupies the name.
    if (::lstat(files::encoded(path).constData(), &info) == 0 || files::takenIgnoringCase(path))
        files::fail(path, Operation::create, EEXIST);
    const QString beside = writeBeside(path, bytes, Operation::create, std::nullopt);
    try {
        files::placeNew(beside, path, Operation::create);
    } catch (...) {
        ::unlink(files::encoded(beside).constData());
        throw;
    }
}

// Puts new content at `path` and keeps the permissions of the regular file it replaces; when
// nothing is there, the file is created with the default mode.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    files::enter(FileStep::createFile, path, Operation::write);
    files::refuseLocked(path, Operation::write, files::Guard::itemAndEntry);
    struct stat info {};
    std::optional<mode_t> mode;
    if (::lstat(files::encoded(path).constData(), &info) == 0) {
        // Only a regular file is replaced; a link could lead the data anywhere.
        if (!S_ISREG(info.st_mode))
            files::fail(path, Operation::write, S_ISDIR(info.st_mode) ? EISDIR : EEXIST);
        mode = info.st_mode & 07777;
    }
    const QString beside = writeBeside(path, bytes, Operation::write, mode);
    const QByteArray besideName = files::encoded(beside);
    // `step` is used rather than `enter` because the hidden file must be removed before the error
    // is thrown.
    if (const int error = files::step(FileStep::rename, path)) {
        ::unlink(besideName.constData());
        files::fail(path, Operation::write, error);
    }
    // The rename swaps the name in one step: whoever opens the path gets the old content or the
    // new, and a descriptor already open on the old file keeps reading the old.
    if (::rename(besideName.constData(), files::encoded(path).constData()) != 0) {
        // Saved first, since unlink may overwrite errno.
        const int error = errno;
        ::unlink(besideName.constData());
        files::fail(path, Operation::write, error);
    }
}

void createFolder(const QString& path, int mode)
{
    files::enter(FileStep::createFolder, path, Operation::create);
    files::refuseLocked(path, Operation::create, files::Guard::entry);
    // mkdir itself refuses the exact name; this check adds names that differ only in case.
    if (files::takenIgnoringCase(path))
        files::fail(path, Operation::create, EEXIST);
    if (::mkdir(files::encoded(path).constData(), mode_t(mode & 07777)) != 0)
        files::fail(path, Operation::create, errno);
}

// The target is stored as text and is not looked up, so it may be missing; a relative one is
// resolved from the folder holding the link.
void createSymbolicLink(const QString& path, const QString& target)
{
    files::enter(FileStep::createLink, path, Operation::create);
    files::refuseLocked(path, Operation::create, files::Guard::entry);
    if (files::takenIgnoringCase(path))
        files::fail(path, Operation::create, EEXIST);
    if (::symlink(files::encoded(target).constData(), files::encoded(path).constData()) != 0)
        files::fail(path, Operation::create, errno);
}

void setPermissions(const QString& path, int mode)
{
    files::enter(FileStep::write, path, Operation::write);
    files::refuseLocked(path, Operation::write, files::Guard::item);
    // Never through a link: the link's target could lie anywhere.
    const FileDescriptor fd(::open(files::encoded(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        files::fail(path, Operation::write, errno);
    // With O_PATH, O_NOFOLLOW opens the link itself instead of failing, so links have to be
    // refused by type.
    if (S_ISLNK(info.st_mode))
        files::fail(path, Operation::write, ELOOP);
    // fchmod does not accept an O_PATH descriptor. Its entry under /proc/self/fd leads to the very
    // item checked above, even if the path has been given to another since.
    if (::chmod(QByteArray("/proc/self/fd/" + QByteArray::number(fd.get())).constData(), mode_t(mode & 07777)) != 0)
        files::fail(path, Operation::write, errno);
}

void setModified(const QString& path, const QDateTime& when)
{
    files::enter(FileStep::write, path, Operation::write);
    files::refuseLocked(path, Operation::write, files::Guard::item);
    const qint64 ms = when.toMSecsSinceEpoch();
    // Whole seconds towards the past, as a timespec wants them before 1970 too.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
    // The nanoseconds must not be negative: -1 ms gives second -1 and 999,000,000 ns, and -1500 ms
    // gives second -2 and 500,000,000 ns. UTIME_OMIT leaves the access time alone.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), long(ms - seconds * 1000) * 1'000'000}};
    if (::utimensat(AT_FDCWD, files::encoded(path).constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
        files::fail(path, Operation::write, errno);
}

// Creates an empty file and returns its path; the file already exists, which reserves the name,
// and removing it is left to the caller.
QString temporaryFile()
{
    QByteArray pattern = files::encoded(Paths::temp() + QStringLiteral("/file-XXXXXX"));
    const int fd = ::mkstemp(pattern.data()); // 0600
    if (fd < 0)
        files::fail(files::decoded(pattern), Operation::create, errno);
    ::close(fd);
    return files::decoded(pattern);
}

QString temporaryFolder()
{
    QByteArray pattern = files::encoded(Paths::temp() + QStringLiteral("/folder-XXXXXX"));
    // mkdtemp writes the chosen name over the X characters in `pattern`, which is why the buffer
    // is decoded again for the result.
    if (!::mkdtemp(pattern.data())) // 0700
        files::fail(files::decoded(pattern), Operation::create, errno);
    return files::decoded(pattern);
}

} // namespace plat::Files
