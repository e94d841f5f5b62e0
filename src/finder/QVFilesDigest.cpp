// File digests and groups of equal files.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/Digest.h"
#include "platform/Files.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace QVFiles {

namespace {

// Names must match exactly: "SHA-256" is found, "sha-256" gives none, which `hash` turns into a
// refusal. A name added to `hashNames` needs an entry here as well.
std::optional<plat::Digest::Algorithm> algorithmNamed(const QString& name)
{
    using Algorithm = plat::Digest::Algorithm;
    static const QHash<QString, Algorithm> byName = {
        {QStringLiteral("SHA-256"), Algorithm::sha256}, {QStringLiteral("SHA-384"), Algorithm::sha384},
        {QStringLiteral("SHA-512"), Algorithm::sha512}, {QStringLiteral("SHA-1"), Algorithm::sha1},
        {QStringLiteral("MD5"), Algorithm::md5},        {QStringLiteral("CRC32"), Algorithm::crc32},
    };
    const auto found = byName.constFind(name);
    return found == byName.constEnd() ? std::nullopt : std::optional(*found);
}

// Plain text order: code points of the canonically composed text, not Finder's order.
bool pathBefore(const QString& a, const QString& b)
{
    // UTF-16 units would misplace characters beyond U+FFFF: U+1F600 starts with the unit D83D and
    // would sort before U+FF01, although its code point is larger.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

QString hash(const QUrl& url, const QString& algorithm, const plat::Cancellation& cancellation)
{
    // Called for its refusals alone; the path is opened only after the URL has passed.
    file(url);
    const QString filePath = path::of(url);
    const plat::FileDescriptor fd = plat::Files::openForReading(filePath);
    const auto chosen = algorithmNamed(algorithm);
    if (!chosen)
        path::refuse(QStringLiteral("Unsupported checksum."));
    return QString::fromLatin1(plat::Digest::ofFile(fd.get(), filePath, *chosen, cancellation).toHex());
}

QList<QList<QUrl>> grouped(const QList<QUrl>& files, const plat::Cancellation& cancellation)
{
    QList<QList<QUrl>> groups;
    // Maps a digest to its group's index in `groups`. The indexes hold because groups are only
    // appended during the loop; the sort below makes them stale.
    QHash<QString, qsizetype> groupOf;
    for (const QUrl& url : files) {
        const QString digest = hash(url, QStringLiteral("SHA-256"), cancellation);
        const auto found = groupOf.constFind(digest);
        if (found == groupOf.constEnd()) {
            groupOf.insert(digest, groups.size());
            groups.append({url});
        } else {
            groups[*found].append(url);
        }
    }
    // Members keep their input order: for b, a, c with b and c equal, the result is {b, c}, {a}.
    // Every group was created with one URL, so `first()` is valid, and files without an equal stay
    // as groups of one.
    std::stable_sort(groups.begin(), groups.end(), [](const QList<QUrl>& a, const QList<QUrl>& b) {
        if (a.size() != b.size())
            return a.size() > b.size();
        return pathBefore(path::of(a.first()), path::of(b.first()));
    });
    return groups;
}

} // namespace QVFiles
