/*
 * Converts a drag's MIME data to pasteboard items and back. On the way in, URL lines become items
 * first and their spellings are collected, so that the plain text can then be compared with them
 * and dropped when it adds nothing. On the way out, URLs and texts are gathered separately, so
 * their relative order is lost.
 */
#include "platform/DragItems.h"

#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace plat::DragItems {

namespace {

// Each line of a "text/uri-list" that is no comment, as sent (RFC 2483).
QList<QByteArray> uriLines(const QByteArray& list)
{
    QList<QByteArray> lines;
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.append(line);
    }
    return lines;
}

} // namespace

std::vector<Pasteboard::Item> itemsOf(const QMimeData& data)
{
    std::vector<Pasteboard::Item> items;
    const QList<QByteArray> lines =
        data.hasFormat(uriListMime) ? uriLines(data.data(uriListMime)) : QList<QByteArray>{};
    // Every spelling under which the plain text may repeat a URL: the line as sent, its decoded
    // form and, for a local file, its path.
    QSet<QString> restated;
    bool webLink = false;
    for (const QByteArray& line : lines) {
        items.push_back({{Pasteboard::fileURLType, line}});
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        restated.insert(QString::fromUtf8(line));
        restated.insert(url.toString()); // the same address with its escapes decoded
        if (url.isLocalFile())
            restated.insert(url.toLocalFile());
        else
            webLink = true;
    }
    if (!data.hasText() || webLink)
        return items;
    const QString text = data.text();
    bool restates = !lines.isEmpty();
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !restated.contains(trimmed))
            restates = false;
    }
    if (!restates)
        items.push_back({{Pasteboard::textType, text.toUtf8()}});
    return items;
}

QMimeData* mimeOf(const std::vector<Pasteboard::Item>& items)
{
    auto* mime = new QMimeData;
    QByteArray list;
    QStringList texts;
    for (const Pasteboard::Item& item : items) {
        // An item that declares both types gives only its URL.
        if (const auto url = item.constFind(Pasteboard::fileURLType); url != item.constEnd())
            list += *url + "\r\n";
        else if (const auto text = item.constFind(Pasteboard::textType); text != item.constEnd())
            texts.append(QString::fromUtf8(*text));
    }
    // A format is set only when it has content, so a receiver never finds an empty list offered.
    if (!list.isEmpty())
        mime->setData(uriListMime, list);
    if (!texts.isEmpty())
        mime->setText(texts.join(QLatin1Char('\n')));
    return mime;
}

} // namespace plat::DragItems
