/*
 * Turns paths into kernel bytes and back, writes file data, and puts finished items in place
 * without replacing anything. Paths pass through encoded before a system call, and names read from
 * a folder return through decoded, so the two must stay exact inverses. writeAll and placeNew ask
 * step before they act and throw FileError, whereas placeNewAt only reports an errno. The lock
 * checks read the disk at the moment of the call and hold nothing afterwards, so they belong right
 * before the change they guard.
 */
#include "platform/FilesStep.h"

#include "platform/FileMeta.h"
#include "platform/Uuid.h"

#include <algorithm>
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

// Lets unique_ptr close the folder on every return path; it is not run for a null DIR.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

namespace {

constexpr char16_t escapeBase = 0xDC00;

// The length of the UTF-8 sequence at `at` and its code point; 0 when it is no valid sequence
// (overlong forms, surrogates and values past U+10FFFF are not).
int sequence(QByteArrayView bytes, qsizetype at, char32_t& point)
{
    const auto byte = [&](qsizetype i) { return quint8(bytes[at + i]); };
    const quint8 lead = byte(0);
    int length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is refused here, before its missing bytes would be
    // read.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // The bytes C0 AF give 0x2F, below the 0x80 a two-byte form must reach, so they are refused.
    // ED A0 80 gives 0xD800, a surrogate.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QByteArray encoded(QStringView path)
{
    const bool escapes = std::any_of(path.begin(), path.end(), [](QChar c) { return c.isSurrogate(); });
    if (!escapes)
        return path.toUtf8();
    QByteArray bytes;
    // Three bytes per UTF-16 unit is enough: a surrogate pair takes four for its two units.
    bytes.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        // Pairs must be tested before escapes: U+1F480 is D83D DC80, and its second half alone
        // would pass for the escaped byte 0x80.
        if (c.isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            bytes += path.mid(i, 2).toUtf8();
            ++i;
        } else if (c.unicode() >= escapeBase + 0x80 && c.unicode() <= escapeBase + 0xFF) {
            bytes += char(c.unicode() - escapeBase);
        } else {
            bytes += QStringView(&c, 1).toUtf8();
        }
    }
    return bytes;
}

QString decoded(QByteArrayView name)
{
    // Most names are UTF-8 throughout: Qt decodes up to the first byte that is not.
    qsizetype at = 0;
    char32_t point = 0;
    while (at < name.size())
        if (const int length = sequence(name, at, point))
            at += length;
        else
            break;
    QString text = QString::fromUtf8(name.first(at));
    while (at < name.size()) {
        const int length = sequence(name, at, point);
        if (length == 0) {
            // Only a byte of 0x80 or more can fail, so the result stays within what encoded
            // recognises: E9 becomes U+DCE9 and turns back into E9. Moving on by one byte keeps
            // valid text after it readable.
            text += QChar(char16_t(escapeBase + quint8(name[at])));
            ++at;
            continue;
        }
        text += QString::fromUcs4(&point, 1);
        at += length;
    }
    return text;
}

QString parentOf(const QString& path)
{
    // Expects an absolute path: "/a/b" gives "/a", while "/a" and a name without a slash both give
    // "/".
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
        // The exact spelling is passed over, because the kernel finds that one itself.
        const QString other = decoded(entry->d_name);
        if (other != name && other.compare(name, Qt::CaseInsensitive) == 0)
            return parent == QLatin1String("/") ? QLatin1Char('/') + other : parent + QLatin1Char('/') + other;
    }
    return {};
}

QString besideName(const QString& target)
{
    // Staying in the target's folder lets the later rename work within one file system.
    return parentOf(target) + QStringLiteral("/.quorvantelis-") + uuidString();
}

void writeAll(int fd, const QByteArray& bytes, const QString& path)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // Asked again for each chunk of at most 1 MiB, and after an interrupted write; empty data
        // takes no step at all.
        if (const int error = step(FileStep::write, path))
            fail(path, FileError::Operation::write, error);
        const size_t chunk = size_t(std::min<qsizetype>(bytes.size() - written, 1 << 20));
        const ssize_t done = ::write(fd, bytes.constData() + written, chunk);
        if (done < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk, since retrying it could loop forever.
        if (done <= 0)
            fail(path, FileError::Operation::write, done < 0 ? errno : ENOSPC);
        written += done;
    }
}

bool takenIgnoringCase(const QString& path)
{
    return !spelledOnDisk(path).isEmpty();
}

void placeNew(const QString& from, const QString& to, Operation operation)
{
    if (const int error = step(FileStep::rename, to))
        fail(to, operation, error);
    // The no-replace rename catches an exact match only, so a name differing in case has to be
    // refused first.
    if (takenIgnoringCase(to))
        fail(to, operation, EEXIST);
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return;
    // Saved at once, because the lstat below may overwrite errno.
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

int placeNewAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    return ::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

void refuseLocked(const QString& path, Operation operation, Guard guard)
{
    // Guard::entry skips the item's own lock and Guard::item skips the folder's; the last argument
    // names whichever holds the lock.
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
    // lstat keeps a link to a folder from being entered, so the walk stays inside the tree and
    // cannot circle.
    if (::lstat(encoded(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    std::unique_ptr<DIR, DirCloser> dir(::opendir(encoded(path).constData()));
    if (!dir)
        return {};
    std::vector<QString> children;
    while (const dirent* entry = ::readdir(dir.get())) {
        // "." and ".." are left out, or the recursion would never end; other hidden names are
        // kept.
        const char* name = entry->d_name;
        if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
            children.push_back(path + QLatin1Char('/') + decoded(name));
    }
    // Closed before going deeper, so a deep tree does not hold one open descriptor per level.
    dir.reset();
    for (const QString& child : children)
        if (const QString locked = lockedWithin(child); !locked.isEmpty())
            return locked;
    return {};
}

} // namespace plat::files
