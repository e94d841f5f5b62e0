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

void readFlags(FileMeta& meta, const QByteArray& path)
{
    QByteArray names(1024, Qt::Uninitialized);
    ssize_t size = ::llistxattr(path.constData(), names.data(), size_t(names.size()));
    if (size < 0 && errno == ERANGE) {
        // The kernel's own bound on a list of names keeps this small.
        names = QByteArray(XATTR_LIST_MAX, Qt::Uninitialized);
        size = ::llistxattr(path.constData(), names.data(), size_t(names.size()));
    }
    if (size <= 0)
        return;
    for (const QByteArray& name : QByteArray(names.constData(), size).split('\0'))
        if (name.startsWith(prefix))
            if (const auto value = attribute(path, name.constData()))
                applyFlag(meta, name, *value);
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
    QByteArray file = files::encoded(path);
    struct statx info {};
    if (::statx(AT_FDCWD, file.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        const int error = errno;
        // Where names compare without case, another spelling of the name is the same item.
        const QString spelled = error == ENOENT ? files::spelledOnDisk(path) : QString();
        file = files::encoded(spelled);
        if (spelled.isEmpty() ||
            ::statx(AT_FDCWD, file.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
            files::fail(path, Operation::metadata, error);
    }

    FileMeta meta;
    const mode_t mode = info.stx_mode;
    meta.type = S_ISREG(mode)   ? Type::regular
                : S_ISDIR(mode) ? Type::directory
                : S_ISLNK(mode) ? Type::symbolicLink
                                : Type::other;
    meta.size = qint64(info.stx_size);
    meta.permissions = int(mode & 07777);
    meta.modifiedNs = nanoseconds(info.stx_mtime);
    meta.changedNs = nanoseconds(info.stx_ctime);
    const bool born = info.stx_mask & STATX_BTIME;
    if (born)
        meta.creation = fromNanoseconds(nanoseconds(info.stx_btime));
    meta.identity = {makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino,
                     born ? nanoseconds(info.stx_btime) : meta.modifiedNs};
    if (meta.type != Type::symbolicLink)
        readFlags(meta, file);
    if (meta.type == Type::directory && UTType::isPackageExtension(QFileInfo(path).suffix()))
        meta.package = true;
    if (meta.type != Type::directory)
        meta.package = false;
    return meta;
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
