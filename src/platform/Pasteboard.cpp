/*
 * Keeps the items in memory; each write replaces them all and raises the change count by one. This
 * program's writes also notify the write observer. Each content reader takes its result first and
 * then calls contentsRead, so a hook that changes the pasteboard there cannot alter what that read
 * returns.
 */
#include "platform/Pasteboard.h"

#include "platform/ImageFile.h"
#include "platform/Sim.h"

#include <utility>

namespace plat {

Pasteboard& Pasteboard::general()
{
    return Sim::instance().pasteboard();
}

qint64 Pasteboard::clearContents()
{
    m_items.clear();
    ++m_changeCount;
    if (m_observer)
        m_observer(m_items);
    return m_changeCount;
}

bool Pasteboard::writeItems(const std::vector<Item>& items)
{
    // A refused write leaves the contents and the change count as they were and notifies nobody.
    if (m_writesFail)
        return false;
    m_items = items;
    ++m_changeCount;
    if (m_observer)
        m_observer(m_items);
    return true;
}

QStringList Pasteboard::types() const
{
    QStringList result;
    for (const Item& item : m_items)
        for (const QString& type : item.keys())
            if (!result.contains(type))
                result.append(type);
    return result;
}

void Pasteboard::contentsRead() const
{
    ++m_reads;
    // The hook is taken out before it runs, so it fires once even if it reads the pasteboard
    // itself, and it may install a successor.
    if (auto hook = std::exchange(m_afterRead, {}))
        hook();
}

QString Pasteboard::string() const
{
    QString text;
    if (!m_items.empty() && m_items.front().contains(textType))
        text = QString::fromUtf8(m_items.front().value(textType));
    contentsRead();
    return text;
}

QByteArray Pasteboard::data(const QString& type) const
{
    QByteArray bytes = m_items.empty() ? QByteArray() : m_items.front().value(type);
    contentsRead();
    return bytes;
}

QByteArray Pasteboard::data(qsizetype item, const QString& type) const
{
    // The range is checked while the index is still signed; cast first, -1 would become a huge
    // index.
    QByteArray bytes = item >= 0 && item < qsizetype(m_items.size()) ? m_items[size_t(item)].value(type) : QByteArray();
    contentsRead();
    return bytes;
}

QList<QUrl> Pasteboard::fileURLs() const
{
    QList<QUrl> urls;
    for (const Item& item : m_items) {
        const auto data = item.constFind(fileURLType);
        if (data == item.constEnd())
            continue;
        const QUrl url(QString::fromUtf8(*data), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty())
            urls.append(url);
    }
    contentsRead();
    return urls;
}

QImage Pasteboard::image() const
{
    QImage image;
    for (const Item& item : m_items) {
        bool holdsImage = false;
        for (const QString& type : {pngType, tiffType, jpegType, heicType}) {
            const auto data = item.constFind(type);
            if (data == item.constEnd())
                continue;
            // Set even when the data is too large or fails to decode. Broken PNG data still lets
            // the same item's TIFF be tried, but if that fails too the result is null and later
            // items are not searched.
            holdsImage = true;
            if (data->size() <= imageLimit)
                image = ImageFile::decode(*data);
            if (!image.isNull())
                break;
        }
        if (holdsImage)
            break;
    }
    contentsRead();
    return image;
}

Pasteboard::Item Pasteboard::fileItem(const QString& path)
{
    // The URL is stored percent-encoded, a space as %20, which the strict parsing in fileURLs
    // accepts.
    return Item{{fileURLType, QUrl::fromLocalFile(path).toEncoded()}};
}

void Pasteboard::copyFromAnotherApp(const QString& text)
{
    copyFromAnotherApp({Item{{textType, text.toUtf8()}}});
}

void Pasteboard::copyFromAnotherApp(const std::vector<Item>& items)
{
    // Neither the write observer nor the refusal flag applies here, as both concern this program's
    // own writes.
    m_items = items;
    ++m_changeCount;
}

} // namespace plat
