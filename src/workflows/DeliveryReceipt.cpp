// What an export leaves for later: the fingerprint of a delivery, its lookup file, and undo.

#include "workflows/Delivery.h"
#include "workflows/DeliveryFingerprint.h"
#include "workflows/Receipt.h"

#include "app/FileActionError.h"
#include "finder/QVFiles.h"
#include "platform/Files.h"
#include "platform/Trash.h"
#include "platform/Workers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>
#include <utility>
#include <vector>

namespace Delivery {

namespace {

const QString sha256 = QStringLiteral("SHA-256");
const QString directoryValue = QStringLiteral("directory");
const QString finderFile = QStringLiteral(".DS_Store");
// A delivery is at most one folder level deep; a folder this deep means it was altered.
constexpr int folderLevels = 3;

[[noreturn]] void refuse(const QString& message)
{
    throw FileActionError(message);
}

// The walk of a delivered folder: its folders, and its files whose digests are known, go straight
// into the fingerprint; the other files wait to be hashed side by side.
class Walk {
public:
    Walk(const QHash<QString, QString>& digests, const plat::Cancellation& cancellation)
        : m_digests(digests), m_cancellation(cancellation)
    {
    }

    void collect(const QString& folder, int level, const QString& prefix)
    {
        if (level == folderLevels)
            refuse(QStringLiteral("The delivery folder has changed."));
        for (const plat::Files::Entry& entry : plat::Files::list(folder)) {
            m_cancellation.check();
            const QUrl url = QUrl::fromLocalFile(folder + QLatin1Char('/') + entry.name);
            QVFiles::check(url);
            if (entry.name == finderFile)
                continue;
            const QString key = prefix + entry.name;
            if (entry.type == plat::Files::EntryType::regular) {
                if (const auto known = m_digests.constFind(url.toLocalFile()); known != m_digests.constEnd()) {
                    contents.insert(key, *known);
                    continue;
                }
            }
            if (QVFiles::isDirectory(url)) {
                contents.insert(key, directoryValue);
                collect(url.toLocalFile(), level + 1, key + QLatin1Char('/'));
            } else {
                files.emplace_back(key, url);
            }
        }
    }

    QMap<QString, QString> contents;
    std::vector<std::pair<QString, QUrl>> files;

private:
    const QHash<QString, QString>& m_digests;
    const plat::Cancellation& m_cancellation;
};

QString resolvedLowerCase(const QUrl& url)
{
    return plat::Files::resolved(QDir::cleanPath(url.toLocalFile())).toLower();
}

} // namespace

QMap<QString, QString> fingerprint(const QUrl& url, const plat::Cancellation& cancellation)
{
    return fingerprint(url, {}, cancellation);
}

QMap<QString, QString> fingerprint(const QUrl& url, const QHash<QString, QString>& digests,
                                   const plat::Cancellation& cancellation)
{
    QVFiles::check(url);
    if (!QVFiles::isDirectory(url))
        return {{QString(), QVFiles::hash(url, sha256, cancellation)}};

    Walk walk(digests, cancellation);
    // Everything the walk met before it stopped is hashed first: a failure among those comes
    // before the walk's own, as it would one item at a time.
    std::exception_ptr stopped;
    try {
        walk.collect(url.toLocalFile(), 0, {});
    } catch (...) {
        stopped = std::current_exception();
    }
    std::vector<QString> hashed(walk.files.size());
    const std::vector<std::exception_ptr> errors =
        plat::workers::forEach(hashed.size(), cancellation, [&](std::size_t i) {
            hashed[i] = QVFiles::hash(walk.files[i].second, sha256, cancellation);
        });
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
    if (stopped)
        std::rethrow_exception(stopped);
    cancellation.check();
    for (std::size_t i = 0; i < hashed.size(); ++i)
        walk.contents.insert(walk.files[i].first, hashed[i]);
    return walk.contents;
}

void undo(const Receipt& receipt, const plat::Cancellation& cancellation)
{
    const QString changed = QStringLiteral("The result has changed. Its contents were left in place.");
    cancellation.check();
    if (identity(receipt.url) != receipt.originalID)
        refuse(changed);
    if (fingerprint(receipt.url, cancellation) != receipt.contents)
        refuse(changed);
    // Swapped while it was being hashed?
    if (identity(receipt.url) != receipt.originalID)
        refuse(changed);
    cancellation.check();
    plat::Trash::moveToTrash(receipt.url.toLocalFile());
}

QByteArray Receipt::indexData() const
{
    QJsonArray rows;
    for (const Entry& entry : mapping)
        rows.append(QJsonObject{{QStringLiteral("original"), entry.source.url.toLocalFile()},
                                {QStringLiteral("output"), entry.relative}});
    // Qt keeps an object's keys sorted and leaves slashes unescaped.
    return QJsonDocument(rows).toJson(QJsonDocument::Indented);
}

void Receipt::checkLookupDestination(const QUrl& chosen) const
{
    QVFiles::check(chosen);
    const QString place = resolvedLowerCase(chosen);
    const QString delivery = resolvedLowerCase(url);
    if (place == delivery || place.startsWith(delivery + QLatin1Char('/')))
        refuse(QStringLiteral("Choose a private location outside the delivery for this lookup."));
}

} // namespace Delivery
