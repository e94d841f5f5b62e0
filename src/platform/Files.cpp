#include "platform/Files.h"

#include "platform/Clock.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::Files {

namespace {

constexpr mode_t privateFolderMode = 0700;

using Descriptor = FileDescriptor;

ReadStatus statusOf(int error)
{
    return error == ENOENT || error == ENOTDIR ? ReadStatus::missing : ReadStatus::failed;
}

} // namespace

ReadResult readRegular(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    // Look before opening: opening some devices has effects of its own.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return {statusOf(errno), {}};
    if (!S_ISREG(info.st_mode))
        return {ReadStatus::notRegular, {}};
    // Non-blocking, so a FIFO swapped in since the look cannot hold the open.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return {statusOf(errno), {}};
    if (::fstat(fd.get(), &info) != 0)
        return {ReadStatus::failed, {}};
    if (!S_ISREG(info.st_mode))
        return {ReadStatus::notRegular, {}};
    if (info.st_size > limit)
        return {ReadStatus::tooLarge, {}};

    QByteArray bytes;
    bytes.resize(qsizetype(info.st_size) + 1); // one more byte tells a file that grew
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                return {ReadStatus::tooLarge, {}};
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, qsizetype(limit) + 1));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + used, size_t(bytes.size() - used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {ReadStatus::failed, {}};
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

QString keepAside(const QString& path)
{
    const QString stamp = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString suffix = attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString target = QStringLiteral("%1.unreadable-%2%3").arg(path, stamp, suffix);
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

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
