// The freedesktop Trash, written here rather than through QFile::moveToTrash: Qt's version keeps
// trying new names for ever when the Trash's record of an item cannot be made (a name too long
// for it, a full or read-only volume), and it cannot name a file whose name is not UTF-8.

#include "platform/Trash.h"

#include "platform/Clock.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/FilesStep.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::Trash {

namespace {

using Operation = FileError::Operation;

// Names tried for one item before giving up: "a.txt", "a 2.txt" … "a 1000.txt".
constexpr int namesToTry = 1000;
constexpr char infoSuffix[] = ".trashinfo";

QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

// A Trash folder with its "files" and "info" folders, and the folder its records name paths
// from: the root for the home Trash, whose records hold absolute paths, else the volume's top.
struct Place {
    QString folder;
    QString top;
};

bool isPrivateFolderAt(const QString& path)
{
    struct stat info {};
    return ::lstat(files::encoded(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Makes the Trash's two folders (only this user's) when they are missing.
bool ready(const QString& trash)
{
    for (const QString& folder : {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        struct stat info {};
        if (::stat(files::encoded(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (!Files::makePrivateFolder(folder))
            return false;
    }
    return true;
}

// The top folder of the volume that holds `folder` (an absolute path without links).
QString topOf(const QString& folder, dev_t device)
{
    QString top = folder;
    while (top != QLatin1String("/")) {
        const QString up = files::parentOf(top);
        struct stat info {};
        if (::stat(files::encoded(up).constData(), &info) != 0 || info.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// The Trash of another volume: "$top/.Trash/$uid" when the administrator made "$top/.Trash" a
// shared sticky folder, else "$top/.Trash-$uid", made when missing.
std::optional<Place> volumeTrash(const QString& top)
{
    const QString base = top == QLatin1String("/") ? QString() : top;
    const QString uid = QString::number(::geteuid());
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat info {};
    if (::lstat(files::encoded(shared).constData(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
        const QString own = shared + QLatin1Char('/') + uid;
        if ((isPrivateFolderAt(own) || Files::makePrivateFolder(own)) && ready(own))
            return Place{own, top};
    }
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    if (::lstat(files::encoded(own).constData(), &info) != 0)
        ::mkdir(files::encoded(own).constData(), 0700);
    if (isPrivateFolderAt(own) && ready(own))
        return Place{own, top};
    return std::nullopt;
}

// "a.txt" → "a 2.txt"; a name without an extension, or one that begins with its only dot, gets
// the number at its end. A name that would grow past `room` bytes gives up the end of its stem.
QByteArray numbered(const QByteArray& name, int number, qsizetype room)
{
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray extension = dot <= 0 ? QByteArray() : name.mid(dot);
    QByteArray stem = dot <= 0 ? name : name.left(dot);
    const QByteArray suffix = ' ' + QByteArray::number(number);
    stem.truncate(std::max<qsizetype>(1, room - suffix.size() - extension.size()));
    return stem + suffix + extension;
}

QByteArray record(const QByteArray& path)
{
    return "[Trash Info]\nPath=" + path.toPercentEncoding("/") +
           "\nDeletionDate=" + Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           '\n';
}

void writeAll(int fd, const QByteArray& bytes, const QString& path)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t done = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            files::fail(path, Operation::trash, done < 0 ? errno : ENOSPC);
        written += done;
    }
}

} // namespace

QString moveToTrash(const QString& path)
{
    files::enter(FileStep::trash, path, Operation::trash);
    const QString parent = Files::resolved(files::parentOf(path));
    const QByteArray name = files::encoded(QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    const FileDescriptor folder(::open(files::encoded(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        files::fail(path, Operation::trash, errno);
    if (name.isEmpty() || name == "." || name == "..")
        files::fail(path, Operation::trash, EINVAL);
    struct stat item {};
    if (::fstatat(folder.get(), name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0)
        files::fail(path, Operation::trash, errno);
    files::refuseLocked(path, Operation::trash, files::Guard::itemAndEntry);

    // The home Trash for the home's volume, the volume's own Trash for any other.
    Place place{homeTrash(), QStringLiteral("/")};
    if (!ready(place.folder))
        files::fail(path, Operation::trash, EACCES);
    struct stat home {};
    if (::stat(files::encoded(place.folder).constData(), &home) != 0)
        files::fail(path, Operation::trash, errno);
    if (home.st_dev != item.st_dev) {
        const auto other = volumeTrash(topOf(parent, item.st_dev));
        if (!other)
            files::fail(path, Operation::trash, EXDEV); // never deleted instead
        place = *other;
    }
    const QString itemPath =
        (parent == QLatin1String("/") ? QString() : parent) + QLatin1Char('/') + files::decoded(name);
    QByteArray recorded = files::encoded(itemPath);
    if (place.top != QLatin1String("/"))
        recorded = recorded.mid(files::encoded(place.top).size() + 1); // relative to the volume's top

    const FileDescriptor filesFolder(::open(files::encoded(place.folder + QStringLiteral("/files")).constData(),
                                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    const FileDescriptor infoFolder(::open(files::encoded(place.folder + QStringLiteral("/info")).constData(),
                                           O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (filesFolder.get() < 0 || infoFolder.get() < 0)
        files::fail(path, Operation::trash, errno);
    const long longest = ::fpathconf(infoFolder.get(), _PC_NAME_MAX);
    const qsizetype limit = longest > 0 ? qsizetype(longest) : NAME_MAX;

    for (int attempt = 1; attempt <= namesToTry; ++attempt) {
        const QByteArray trashed =
            attempt == 1 ? name : numbered(name, attempt, limit - qsizetype(sizeof infoSuffix - 1));
        const QByteArray info = trashed + infoSuffix;
        // The record's name is the item's and more: an item whose name leaves no room for it
        // cannot be put in this Trash under any name.
        if (info.size() > limit)
            files::fail(path, Operation::trash, ENAMETOOLONG);
        const FileDescriptor fd(
            ::openat(infoFolder.get(), info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            files::fail(path, Operation::trash, errno);
        }
        try {
            writeAll(fd.get(), record(recorded), path);
        } catch (...) {
            ::unlinkat(infoFolder.get(), info.constData(), 0);
            throw;
        }
        // The record comes first, as the Trash asks; the item follows under the same name.
        const int error = files::placeNewAt(folder.get(), name, filesFolder.get(), trashed);
        if (error == 0)
            return place.folder + QStringLiteral("/files/") + files::decoded(trashed);
        ::unlinkat(infoFolder.get(), info.constData(), 0);
        if (error != EEXIST)
            files::fail(path, Operation::trash, error);
    }
    files::fail(path, Operation::trash, EEXIST);
}

void empty()
{
    for (const QString& part : {QStringLiteral("/files"), QStringLiteral("/info")}) {
        const QString folder = homeTrash() + part;
        if (!Files::exists(folder))
            continue;
        for (const Files::Entry& entry : Files::list(folder))
            Files::removeTree(folder + QLatin1Char('/') + entry.name);
    }
}

} // namespace plat::Trash
