#include "platform/FileMeta.h"

#include "platform/FilesStep.h"
#include "platform/UTType.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace plat {

namespace {

using Operation = FileError::Operation;

// The attribute names, in the user namespace the kernel lets any owner write.
constexpr char packageKey[] = "user.quorva.package";
constexpr char hiddenKey[] = "user.quorva.hidden";
constexpr char lockedKey[] = "user.quorva.locked";
constexpr char labelKey[] = "user.quorva.label";
constexpr char dateAddedKey[] = "user.quorva.dateAdded";
constexpr char aliasKey[] = "user.quorva.alias";
constexpr char appStoreKey[] = "user.quorva.appStoreId";
constexpr char cloudKey[] = "user.quorva.cloud";
constexpr char creationKey[] = "user.quorva.creation";
constexpr char prefix[] = "user.quorva.";
constexpr char quarantineKey[] = "user.com.apple.quarantine";
constexpr char screenCaptureKey[] = "user.com.apple.metadata:kMDItemIsScreenCapture";

const char* markKey(FileMeta::Mark mark)
{
    return mark == FileMeta::Mark::quarantine ? quarantineKey : screenCaptureKey;
}

constexpr QByteArrayView flagOn = "1";
constexpr QByteArrayView unknownDate = "absent";
constexpr QByteArrayView cloudDownloaded = "downloaded";
constexpr QByteArrayView cloudPlaceholder = "placeholder";
constexpr int maxLabel = 7;
// A stored value longer than any of ours is not ours: it is not read.
constexpr ssize_t maxValue = 4096;

qint64 nanoseconds(const struct statx_timestamp& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// In UTC: a local time would consult the time zone (a look at its file) for every item read. The
// moment is the same; whoever shows it converts it to local time.
QDateTime fromNanoseconds(qint64 ns)
{
    return QDateTime::fromMSecsSinceEpoch(ns / 1'000'000, Qt::UTC);
}

std::optional<qint64> number(const QByteArray& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// A decimal number of digits alone that fits 64 bits; 0 is one too.
std::optional<quint64> storeNumber(const QByteArray& text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

void applyFlag(FileMeta& meta, const QByteArray& name, const QByteArray& value)
{
    if (name == packageKey) {
        meta.package = meta.package || value == flagOn;
    } else if (name == hiddenKey) {
        meta.hidden = value == flagOn;
    } else if (name == lockedKey) {
        meta.locked = value == flagOn;
    } else if (name == labelKey) {
        const auto label = number(value);
        meta.label = label && *label >= 0 && *label <= maxLabel ? int(*label) : 0;
    } else if (name == dateAddedKey) {
        if (value == unknownDate) {
            meta.recordedDateAdded = std::optional<QDateTime>();
        } else if (const auto ms = number(value)) {
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(*ms);
            if (when.isValid())
                meta.recordedDateAdded = std::optional(when);
        }
    } else if (name == aliasKey) {
        const QString target = QString::fromUtf8(value);
        if (target.startsWith(QLatin1Char('/')) && !target.contains(QChar(0)))
            meta.aliasTarget = target;
    } else if (name == creationKey) {
        if (const auto ms = number(value); ms && QDateTime::fromMSecsSinceEpoch(*ms).isValid())
            meta.creation = QDateTime::fromMSecsSinceEpoch(*ms);
    } else if (name == appStoreKey) {
        meta.appStoreId = storeNumber(value);
    } else if (name == cloudKey) {
        meta.cloud = value == cloudPlaceholder  ? FileMeta::Cloud::placeholder
                     : value == cloudDownloaded ? FileMeta::Cloud::downloaded
                                                : FileMeta::Cloud::none;
    }
}

std::optional<QByteArray> attribute(const QByteArray& path, const char* name)
{
    char value[maxValue];
    const ssize_t size = ::lgetxattr(path.constData(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return QByteArray(value, size);
}

// listxattrat (Linux 6.13) lists an entry's attributes relative to its folder, as statx reads its
// times. The number is the same on every architecture that gained it with the others of its time;
// an older kernel answers ENOSYS, and the entry's full path serves from then on.
#if defined(SYS_listxattrat)
constexpr long listAtCall = SYS_listxattrat;
#elif defined(__x86_64__) || defined(__aarch64__)
constexpr long listAtCall = 465;
#else
constexpr long listAtCall = -1;
#endif
std::atomic_bool listAtWorks{listAtCall >= 0};

// Where an item is: relative to an open folder (`folder`, `entry`) where it was found that way,
// and by its full path, which is only encoded for the kernel when it is needed.
struct Place {
    int folder = -1;
    QByteArray entry;
    QString path;
    mutable QByteArray file;
    const QByteArray& encodedPath() const
    {
        if (file.isEmpty())
            file = files::encoded(path);
        return file;
    }
};

// The names of the item's attributes into `names` (of `size` bytes): their length, or -1 with errno.
ssize_t listNames(const Place& place, char* names, size_t size)
{
    if (place.folder >= 0 && listAtWorks) {
        const long length =
            ::syscall(listAtCall, place.folder, place.entry.constData(), AT_SYMLINK_NOFOLLOW, names, size);
        if (length >= 0 || errno != ENOSYS)
            return ssize_t(length);
        listAtWorks = false;
    }
    return ::llistxattr(place.encodedPath().constData(), names, size);
}

void readFlags(FileMeta& meta, const Place& place)
{
    // Most items have few attributes or none: their names fit on the stack, read for every item.
    char buffer[1024];
    QByteArray larger;
    const char* names = buffer;
    ssize_t size = listNames(place, buffer, sizeof buffer);
    if (size < 0 && errno == ERANGE) {
        // The kernel's own bound on a list of names keeps this small.
        larger = QByteArray(XATTR_LIST_MAX, Qt::Uninitialized);
        size = listNames(place, larger.data(), size_t(larger.size()));
        names = larger.constData();
    }
    if (size <= 0)
        return;
    for (const QByteArray& name : QByteArray(names, size).split('\0'))
        if (name.startsWith(prefix))
            if (const auto value = attribute(place.encodedPath(), name.constData()))
                applyFlag(meta, name, *value);
}

constexpr unsigned statMask = STATX_BASIC_STATS | STATX_BTIME;

// The description of the item at `place` that `info` tells of, with its flags.
FileMeta describe(const struct statx& info, const Place& place)
{
    FileMeta meta;
    const mode_t mode = info.stx_mode;
    meta.type = S_ISREG(mode)   ? FileMeta::Type::regular
                : S_ISDIR(mode) ? FileMeta::Type::directory
                : S_ISLNK(mode) ? FileMeta::Type::symbolicLink
                                : FileMeta::Type::other;
    meta.size = qint64(info.stx_size);
    meta.permissions = int(mode & 07777);
    meta.modifiedNs = nanoseconds(info.stx_mtime);
    meta.changedNs = nanoseconds(info.stx_ctime);
    const bool born = (info.stx_mask & STATX_BTIME) && Sim::instance().files().birthTimesKept();
    if (born)
        meta.creation = fromNanoseconds(nanoseconds(info.stx_btime));
    // Without a birth time nothing else stays put over a file's life (writes move the modification
    // time, renames and flags the change time): the inode alone then names it.
    meta.identity = {makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                     born ? nanoseconds(info.stx_btime) : 0};
    if (meta.type != FileMeta::Type::symbolicLink)
        readFlags(meta, place);
    if (meta.type == FileMeta::Type::directory && UTType::isPackageExtension(QFileInfo(place.path).suffix()))
        meta.package = true;
    if (meta.type != FileMeta::Type::directory)
        meta.package = false;
    return meta;
}

// `read` past its step.
FileMeta readPath(const QString& path)
{
    Place place{-1, {}, path, files::encoded(path)};
    struct statx info {};
    if (::statx(AT_FDCWD, place.file.constData(), AT_SYMLINK_NOFOLLOW, statMask, &info) != 0) {
        const int error = errno;
        // Where names compare without case, another spelling of the name is the same item.
        const QString spelled = error == ENOENT ? files::spelledOnDisk(path) : QString();
        place.file = files::encoded(spelled);
        if (spelled.isEmpty() || ::statx(AT_FDCWD, place.file.constData(), AT_SYMLINK_NOFOLLOW, statMask, &info) != 0)
            files::fail(path, FileError::Operation::metadata, error);
    }
    return describe(info, place);
}

void write(const QString& path, const char* name, std::optional<QByteArray> value)
{
    const QByteArray file = files::encoded(path);
    if (value) {
        if (::lsetxattr(file.constData(), name, value->constData(), size_t(value->size()), 0) != 0)
            files::fail(path, Operation::write, errno);
    } else if (::lremovexattr(file.constData(), name) != 0 && errno != ENODATA) {
        files::fail(path, Operation::write, errno);
    }
}

void writeFlag(const QString& path, const char* name, bool on)
{
    files::enter(FileStep::write, path, Operation::write);
    write(path, name, on ? std::optional(flagOn.toByteArray()) : std::nullopt);
}

// Every flag but the lock itself stays as it is while the item is locked.
void writeUnlocked(const QString& path, const char* name, std::optional<QByteArray> value)
{
    files::enter(FileStep::write, path, Operation::write);
    files::refuseLocked(path, Operation::write, files::Guard::item);
    write(path, name, std::move(value));
}

} // namespace

QDateTime FileMeta::modified() const
{
    return fromNanoseconds(modifiedNs);
}

std::optional<QDateTime> FileMeta::dateAdded() const
{
    if (recordedDateAdded)
        return *recordedDateAdded;
    if (creation)
        return creation;
    return fromNanoseconds(changedNs);
}

FileMeta FileMeta::read(const QString& path)
{
    files::enter(FileStep::metadata, path, Operation::metadata);
    return readPath(path);
}

FileMeta FileMeta::readIn(const FileDescriptor& folder, const QString& name, const QString& path)
{
    files::enter(FileStep::metadata, path, Operation::metadata);
    const Place place{folder.get(), files::encoded(name), path, {}};
    struct statx info {};
    if (place.folder < 0 || ::statx(place.folder, place.entry.constData(), AT_SYMLINK_NOFOLLOW, statMask, &info) != 0)
        return readPath(path); // the same answer, or the same error, as by its path
    return describe(info, place);
}

bool FileMeta::isLocked(const QString& path)
{
    const auto value = attribute(files::encoded(path), lockedKey);
    return value && *value == flagOn;
}

bool FileMeta::isLocked(int folder, const QByteArray& name, const QString& path)
{
    // getxattrat (Linux 6.13): the attribute of a name in an open folder, the path not walked
    // again. Elsewhere the whole path is read.
    struct {
        quint64 value;
        quint32 size;
        quint32 flags;
    } arguments{};
    char value[maxValue];
    arguments.value = quint64(reinterpret_cast<quintptr>(value));
    arguments.size = sizeof value;
    static std::atomic<bool> missing = false;
    if (!missing.load(std::memory_order_relaxed)) {
        constexpr long getxattrat = 464;
        const long size = ::syscall(getxattrat, folder, name.constData(), AT_SYMLINK_NOFOLLOW, lockedKey, &arguments,
                                    sizeof arguments);
        if (size >= 0)
            return QByteArrayView(value, size) == flagOn;
        if (errno == ENODATA)
            return false;
        if (errno == ENOSYS)
            missing = true;
    }
    return isLocked(path); // and any answer but "no such attribute" is asked again by the path
}

bool FileMeta::isHidden(const QString& path)
{
    const auto value = attribute(files::encoded(path), hiddenKey);
    return value && *value == flagOn;
}

void FileMeta::setPackage(const QString& path, bool package)
{
    writeUnlocked(path, packageKey, package ? std::optional(flagOn.toByteArray()) : std::nullopt);
}

void FileMeta::setHidden(const QString& path, bool hidden)
{
    writeUnlocked(path, hiddenKey, hidden ? std::optional(flagOn.toByteArray()) : std::nullopt);
}

void FileMeta::setLocked(const QString& path, bool locked)
{
    writeFlag(path, lockedKey, locked);
}

void FileMeta::setLabel(const QString& path, int label)
{
    if (label < 0 || label > maxLabel)
        files::fail(path, Operation::write, EINVAL);
    writeUnlocked(path, labelKey, label == 0 ? std::nullopt : std::optional(QByteArray::number(label)));
}

void FileMeta::setDateAdded(const QString& path, std::optional<QDateTime> when)
{
    writeUnlocked(path, dateAddedKey, when ? QByteArray::number(when->toMSecsSinceEpoch()) : unknownDate.toByteArray());
}

void FileMeta::setCreation(const QString& path, const QDateTime& when)
{
    if (!when.isValid())
        files::fail(path, Operation::write, EINVAL);
    writeUnlocked(path, creationKey, QByteArray::number(when.toMSecsSinceEpoch()));
}

void FileMeta::setAlias(const QString& path, std::optional<QString> target)
{
    writeUnlocked(path, aliasKey, target ? std::optional(target->toUtf8()) : std::nullopt);
}

void FileMeta::setAppStoreId(const QString& path, std::optional<quint64> id)
{
    writeUnlocked(path, appStoreKey, id ? std::optional(QByteArray::number(*id)) : std::nullopt);
}

void FileMeta::setCloud(const QString& path, Cloud cloud)
{
    writeUnlocked(
        path, cloudKey,
        cloud == Cloud::none
            ? std::nullopt
            : std::optional((cloud == Cloud::placeholder ? cloudPlaceholder : cloudDownloaded).toByteArray()));
}

FileMeta::MarkValue FileMeta::mark(const QString& path, Mark mark)
{
    char value[maxValue];
    const ssize_t size = ::lgetxattr(files::encoded(path).constData(), markKey(mark), value, sizeof value);
    if (size < 0)
        return {{}, errno};
    return {QByteArray(value, size), 0};
}

void FileMeta::setMark(const QString& path, Mark mark, std::optional<QByteArray> value)
{
    writeUnlocked(path, markKey(mark), std::move(value));
}

bool FileMeta::carriedByCopy(const QByteArray& attributeName)
{
    return attributeName != dateAddedKey && attributeName != cloudKey;
}

} // namespace plat
