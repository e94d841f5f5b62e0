// The scope rule, the checked accessors, listings and new names.

#include "finder/QVFiles.h"
#include "finder/QVFilesPath.h"

#include "platform/FileError.h"
#include "platform/FileMeta.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace QVFiles {

namespace {

constexpr int candidateLimit = 10'000;

// The token table of `uniqueName`, in the order the tokens are expanded.
const std::pair<QString, QString> tokens[] = {
    {QStringLiteral("date"), QStringLiteral("yyyy-MM-dd")},
    {QStringLiteral("time"), QStringLiteral("HH.mm.ss")},
    {QStringLiteral("datetime"), QStringLiteral("yyyy-MM-dd HH.mm.ss")},
    {QStringLiteral("datetime-fixed"), QStringLiteral("yyyy-MM-dd HH.mm")},
};

bool nameRefused(const QString& name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || name.contains(QChar(0));
}

} // namespace

namespace {

QString checkedPath(const QUrl& url, AllowLink allowLink)
{
    if (!url.isLocalFile())
        path::outOfScope();
    const QString raw = path::of(url);
    const QString standardized = path::standardized(raw);
    if (path::hasDownloads(standardized))
        path::outOfScope();
    // Where the path really leads: every link along it is followed, the last name's too, unless
    // the item may be a link, which is then judged by the folder it sits in.
    const QString resolved =
        allowLink == AllowLink::no ? plat::Files::resolved(raw) : plat::Files::resolved(path::parent(standardized));
    if (path::hasDownloads(resolved))
        path::outOfScope();
    return resolved;
}

} // namespace

void check(const QUrl& url, AllowLink allowLink)
{
    checkedPath(url, allowLink);
}

QString path::resolvedInScope(const QUrl& url)
{
    return checkedPath(url, AllowLink::no);
}

QUrl file(const QUrl& url)
{
    check(url);
    const plat::FileMeta meta = plat::FileMeta::read(path::of(url));
    if (meta.type != plat::FileMeta::Type::regular)
        path::refuse(QStringLiteral("Select regular files for this action."));
    return url;
}

QUrl directory(const QUrl& url)
{
    check(url);
    if (!isDirectory(url))
        path::refuse(QStringLiteral("Choose a regular folder."));
    return url;
}

bool isDirectory(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    try {
        const plat::FileMeta meta = plat::FileMeta::read(path::of(url));
        return meta.type == plat::FileMeta::Type::directory && !meta.package;
    } catch (const plat::FileError&) {
        return false;
    }
}

QList<QUrl> children(const QUrl& folder, Hidden hidden)
{
    directory(folder);
    const QString folderPath = path::of(folder);
    std::vector<plat::Files::Entry> entries = plat::Files::list(folderPath);
    std::vector<plat::Files::Entry> kept;
    kept.reserve(entries.size());
    for (plat::Files::Entry& entry : entries) {
        const QString entryPath = path::child(folderPath, entry.name);
        if (hidden == Hidden::skip && (entry.name.startsWith(QLatin1Char('.')) || plat::FileMeta::isHidden(entryPath)))
            continue;
        // The folder passed the rule, so an entry that is no link leads where the folder does, plus
        // its own name; only a link needs resolving on its own.
        if (path::hasDownloads(entry.name))
            continue;
        if (entry.type == plat::Files::EntryType::symbolicLink && path::hasDownloads(plat::Files::resolved(entryPath)))
            continue;
        kept.push_back(std::move(entry));
    }
    plat::Text::sortFinderOrder<plat::Files::Entry>(kept, [](const plat::Files::Entry& e) { return e.name; });
    QList<QUrl> urls;
    urls.reserve(qsizetype(kept.size()));
    for (const plat::Files::Entry& entry : kept)
        urls.append(QUrl::fromLocalFile(path::child(folderPath, entry.name)));
    return urls;
}

QUrl newURL(const QUrl& folder, const QString& name, const QSet<QString>& reserved)
{
    directory(folder);
    return path::unusedName(path::of(folder), name, reserved);
}

namespace {

// The first name from number `next` on that is neither `reserved` (given the name and its path)
// nor `taken`, in scope; `next` is left at the number after the one given.
template <class Reserved, class Taken>
QString firstUnused(const QString& folderPath, const QString& name, int& next, Reserved&& reserved, Taken&& taken)
{
    if (nameRefused(name))
        path::refuse(QStringLiteral("Choose a filename without slashes."));
    std::optional<std::pair<QString, QString>> parts; // split only when a number is needed
    for (int number = std::max(next, 1); number <= candidateLimit; ++number) {
        QString candidate = name;
        if (number > 1) {
            if (!parts)
                parts = path::baseAndExtension(name);
            const auto& [base, extension] = *parts;
            candidate = base + QLatin1Char(' ') + QString::number(number);
            if (!extension.isEmpty())
                candidate += QLatin1Char('.') + extension;
        }
        QString candidatePath = path::child(folderPath, candidate);
        // Taken by an item, or by a link whatever it points at.
        if (reserved(candidate, candidatePath) || taken(candidatePath))
            continue;
        // Nothing is there, so the name leads where its folder does, which was checked: only the
        // name itself may take it out of scope.
        if (path::hasDownloads(candidate))
            path::outOfScope();
        next = number + 1;
        return candidatePath;
    }
    path::refuse(QStringLiteral("Couldn't find an unused filename in this folder."));
}

} // namespace

QUrl path::unusedName(const QString& folderPath, const QString& name, const QSet<QString>& reserved)
{
    int next = 1;
    return QUrl::fromLocalFile(firstUnused(
        folderPath, name, next, [&](const QString&, const QString& path) { return reserved.contains(path.toLower()); },
        [](const QString& path) { return plat::Files::isTaken(path); }));
}

QString path::unusedPath(const QString& folderPath, const QString& name, QSet<QString>& reservedNames,
                         plat::Files::Batch& lookups)
{
    int next = 1;
    QString lowered;
    const QString chosen = firstUnused(
        folderPath, name, next,
        [&](const QString& candidate, const QString&) {
            lowered = candidate.toLower();
            return reservedNames.contains(lowered);
        },
        [&](const QString& path) { return lookups.isTaken(path); });
    reservedNames.insert(lowered); // the last name asked about is the one chosen
    return chosen;
}

QString path::madeUnused(const QString& folderPath, const QString& name, int& next,
                         const std::function<void(const QString& path)>& make)
{
    return firstUnused(
        folderPath, name, next, [](const QString&, const QString&) { return false; },
        [&](const QString& path) {
            // A name out of scope is only looked at, and refused unless it is taken.
            if (hasDownloads(lastName(path)))
                return plat::Files::isTaken(path);
            try {
                make(path);
                return false;
            } catch (const plat::FileError& error) {
                if (error.code() != EEXIST)
                    throw;
                return true;
            }
        });
}

QString uniqueName(const QString& name, const QDateTime& now)
{
    // Fixed digits whatever the user's language, on the Gregorian calendar, in the local time zone.
    const QLocale posix = QLocale::c();
    const QDateTime local = now.toLocalTime();
    QString expanded = name;
    for (const auto& [key, format] : tokens)
        expanded.replace(QLatin1Char('{') + key + QLatin1Char('}'), posix.toString(local, format));
    return expanded;
}

} // namespace QVFiles
