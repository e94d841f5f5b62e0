/*
 * Builds the labels for copying and preparing a set of shelf items, worked out afresh from the
 * item list on each call. The copy label counts texts too, while the prepare label counts just
 * what files() keeps.
 */
#include "shelf/ShelfScope.h"

#include <algorithm>

namespace {

QString counted(qsizetype n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

QList<ShelfItem> ShelfScope::files() const
{
    QList<ShelfItem> result;
    for (const ShelfItem& item : items)
        if (!item.isText())
            result.append(item);
    return result;
}

QString ShelfScope::count() const
{
    return counted(items.size(), QStringLiteral("item"), QStringLiteral("items"));
}

QString ShelfScope::copyLabel() const
{
    QString label =
        (selected ? QStringLiteral("Copy ") : QStringLiteral("Copy all ")) +
        (selected ? counted(items.size(), QStringLiteral("selected item"), QStringLiteral("selected items")) : count());
    // Fewer files than items means a text is among them: 3 items with 1 text, none selected, give
    // "Copy all 3 items (text becomes .txt)".
    if (files().size() < items.size())
        label += QStringLiteral(" (text becomes .txt)");
    return label;
}

QString ShelfScope::preparation() const
{
    const QList<ShelfItem> found = files();
    // One folder is enough to change the noun: 2 files and 1 folder read "Prepare 3 items".
    const bool folders = std::any_of(found.begin(), found.end(), [](const ShelfItem& item) { return item.isFolder(); });
    return QStringLiteral("Prepare ") + (folders
                                             ? counted(found.size(), QStringLiteral("item"), QStringLiteral("items"))
                                             : counted(found.size(), QStringLiteral("file"), QStringLiteral("files")));
}

QString ShelfScope::detail() const
{
    const qsizetype m = files().size();
    if (m == 0)
        return QStringLiteral("Add or select a file or folder to prepare it.");
    // What is left are the texts: 5 items with 3 files give "Prepare skips 2 text items."
    const qsizetype k = items.size() - m;
    if (k == 0)
        return {};
    return QStringLiteral("Prepare skips %1.")
        .arg(counted(k, QStringLiteral("text item"), QStringLiteral("text items")));
}
