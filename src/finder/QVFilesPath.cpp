#include "finder/QVFilesPath.h"

#include <QStringList>

namespace QVFiles::path {

namespace {

// Whether the path is its own standardized form: absolute, and every name between its slashes is
// there and is neither "." nor "..". Most paths are, and need no new string.
bool isStandardized(QStringView path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    if (path.size() == 1)
        return true;
    qsizetype start = 1;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != QLatin1Char('/'))
            continue;
        const QStringView name = path.mid(start, i - start);
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

QString standardized(const QString& path)
{
    if (isStandardized(path))
        return path;
    QStringList names;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            if (!names.isEmpty())
                names.removeLast();
            continue;
        }
        names.append(name);
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

bool hasDownloads(QStringView path)
{
    constexpr QLatin1StringView downloads("Downloads");
    for (qsizetype start = 0; start < path.size();) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        if (end - start == downloads.size() &&
            path.sliced(start, end - start).compare(downloads, Qt::CaseInsensitive) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

QString child(const QString& folder, const QString& name)
{
    // One allocation: listings build a path for every entry.
    const bool slash = folder.endsWith(QLatin1Char('/'));
    QString path;
    path.reserve(folder.size() + (slash ? 0 : 1) + name.size());
    path += folder;
    if (!slash)
        path += QLatin1Char('/');
    path += name;
    return path;
}

QUrl url(const QString& path)
{
    // fromLocalFile escapes "%", "[" and "]" in three passes over the path before QUrl's own; an
    // absolute path without them (nor a host, "//") comes out the same from that one.
    const bool plain = path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")) &&
                       !path.contains(QLatin1Char('%')) && !path.contains(QLatin1Char('[')) &&
                       !path.contains(QLatin1Char(']'));
    if (!plain)
        return QUrl::fromLocalFile(path);
    static const QString file = QStringLiteral("file");
    QUrl url;
    url.setScheme(file);
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

QString of(const QUrl& url)
{
    QString local = url.toLocalFile();
    while (local.size() > 1 && local.endsWith(QLatin1Char('/')))
        local.chop(1);
    return local;
}

QString parent(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

std::pair<QString, QString> baseAndExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return {name, {}};
    return {name.left(dot), name.mid(dot + 1)};
}

void refuse(const QString& message)
{
    throw FileActionError(message);
}

void outOfScope()
{
    refuse(QStringLiteral("This location is outside Quorvantelis’s file access scope."));
}

} // namespace QVFiles::path
