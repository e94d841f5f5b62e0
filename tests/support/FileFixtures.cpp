/*
 * Makes and inspects real files below the home that FreshWorld gives, using Qt for ordinary paths
 * and POSIX calls where links or raw name bytes matter. Functions that create something report
 * failure to the running test, while the reading ones answer with an empty value. Paths pass
 * through QFile::encodeName before they reach a POSIX call.
 */
#include "support/FileFixtures.h"

#include "platform/FileError.h"
#include "platform/Files.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport::files {

QString root()
{
    const QString path = FreshWorld::home() + QStringLiteral("/Files");
    QDir().mkpath(path);
    return path;
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so one fixture cannot silently overwrite
    // another.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void folder(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}

void link(const QString& path, const QString& target)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The target is stored as given and not looked up, so a dangling link can be made too.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
        << path.toStdString();
}

QByteArray read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString kind(const QString& path)
{
    struct stat info {};
    // lstat looks at the link itself, so a link whose target is gone still gives "link" and not an
    // empty string.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("link");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("file");
}

QStringList names(const QString& folder)
{
    // QDir::System is needed for broken links to be listed as well.
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    list.sort();
    return list;
}

QByteArray pattern(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The fixed start makes the bytes the same in each run, and a shorter pattern is a prefix of a
    // longer one. It must not be zero, since shifts and exclusive-ors would then give zero for
    // ever.
    quint32 state = 2463534242u;
    for (qsizetype i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = char(state);
    }
    return bytes;
}

QString rawFile(const QString& folder, const QByteArray& name, const QByteArray& data)
{
    files::folder(folder);
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << path.toHex().constData();
    EXPECT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
    ::close(fd);
    // The name comes from the listing and not from the bytes passed in. With more or fewer entries
    // than one in the folder, the result is an empty string.
    const auto entries = plat::Files::list(folder);
    return entries.size() == 1 ? folder + QLatin1Char('/') + entries.front().name : QString();
}

QList<QByteArray> rawNames(const QString& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const plat::FileError& error) {
        // Only a FileError becomes a number; another kind of exception passes on to the test.
        return error.code();
    }
    return 0;
}

} // namespace testsupport::files
