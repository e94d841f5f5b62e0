#include "finder/QVFilesPath.h"

#include <QStringList>

namespace QVFiles::path {

QString standardized(const QString& path)
{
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

bool hasDownloads(const QString& path)
{
    static const QString downloads = QStringLiteral("Downloads");
    for (const QStringView name : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (name.compare(downloads, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString child(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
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
