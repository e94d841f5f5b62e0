#include "workflows/SelectionPayload.h"

#include "app/FileActionError.h"
#include "clipboard/ClipboardScope.h"
#include "finder/QVFiles.h"
#include "platform/Pasteboard.h"
#include "platform/Plist.h"

namespace {

using Pasteboard = plat::Pasteboard;

// The item's file URL as a local one, or none when it has no string, is no URL, is no file URL or
// names another host. "localhost" is this Mac; the URL loses the host so that its path is local.
std::optional<QUrl> localFile(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QUrl url(QString::fromUtf8(bytes), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    url.setHost(QString());
    return url;
}

// The legacy list's paths as file URLs, all or none: any entry that is no absolute path drops the list.
QList<QUrl> legacyFiles(const QByteArray& bytes)
{
    const std::optional<QVariant> list = plat::Plist::fromData(bytes);
    if (!list || (list->typeId() != QMetaType::QVariantList && list->typeId() != QMetaType::QStringList))
        return {};
    QList<QUrl> urls;
    for (const QVariant& entry : list->toList()) {
        if (entry.typeId() != QMetaType::QString || !entry.toString().startsWith(QLatin1Char('/')))
            return {};
        urls.append(QUrl::fromLocalFile(entry.toString()));
    }
    return urls;
}

QList<QUrl> fileItems(const Pasteboard& pasteboard, const QStringList& types)
{
    QList<QUrl> urls;
    if (types.contains(Pasteboard::fileURLType)) {
        for (qsizetype i = 0; i < qsizetype(pasteboard.items().size()); ++i) {
            const auto url = localFile(pasteboard.data(i, Pasteboard::fileURLType));
            if (!url)
                throw FileActionError(SelectionPayload::localMessage);
            urls.append(*url);
        }
    }
    if (urls.isEmpty() && types.contains(SelectionPayload::filenamesType))
        urls = legacyFiles(pasteboard.data(SelectionPayload::filenamesType));
    if (urls.isEmpty() || urls.size() > SelectionPayload::fileLimit)
        throw FileActionError(SelectionPayload::countMessage);
    for (const QUrl& url : urls)
        QVFiles::check(url, QVFiles::AllowLink::no);
    return urls;
}

} // namespace

SelectionPayload SelectionPayload::read(const Pasteboard& pasteboard)
{
    const qint64 changeCount = pasteboard.changeCount();
    const QStringList types = pasteboard.types();
    if (ClipboardScope::isPrivate(types))
        throw FileActionError(privateMessage);
    for (const Pasteboard::Item& item : pasteboard.items())
        if (ClipboardScope::isPrivate(item.keys()))
            throw FileActionError(privateMessage);

    SelectionPayload payload;
    [&] {
        if (types.contains(Pasteboard::fileURLType) || types.contains(filenamesType)) {
            payload.kind = Kind::files;
            payload.files = fileItems(pasteboard, types);
            return;
        }
        for (const QString& type : {Pasteboard::pngType, Pasteboard::tiffType}) {
            if (!types.contains(type))
                continue;
            QByteArray bytes = pasteboard.data(type);
            if (!bytes.isEmpty() && bytes.size() <= imageLimit) {
                payload.kind = Kind::image;
                payload.image = std::move(bytes);
                return;
            }
            break; // only the first type offered counts
        }
        if (ClipboardScope::mayRead(types)) {
            QString text = pasteboard.string();
            // Every UTF-16 unit takes at least one byte in UTF-8.
            const qsizetype length = text.size() > textLimit ? textLimit + 1 : text.toUtf8().size();
            if (length >= 1 && length <= textLimit) {
                payload.kind = Kind::text;
                payload.text = std::move(text);
                return;
            }
        }
        throw FileActionError(unreadableMessage);
    }();
    if (pasteboard.changeCount() != changeCount)
        throw FileActionError(changedMessage);
    return payload;
}
