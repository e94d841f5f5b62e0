/*
 * Carries copies between the desktop clipboard and the pasteboard in both directions. A desktop
 * change enters through `desktopChanged`, which converts it with `itemsOf`; a write by this
 * program arrives through the pasteboard's observer and leaves through `mimeOf`. Each offer
 * carries a mark with the process id, and that mark is what stops an offer from coming back in as
 * a foreign copy.
 */
#include "platform/ClipboardBridge.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QMimeData>

#include <array>
#include <utility>

namespace plat {

namespace {

// Marks what this program offers, so that the desktop announcing it back is not taken for a copy
// of another program.
const QString offerMark = QStringLiteral("application/x-quorvantelis-offer");

// Used in both directions, so a type added here is read and offered alike.
const std::array<std::pair<const char*, const QString*>, 3> imageTypes{{
    {"image/png", &Pasteboard::pngType},
    {"image/tiff", &Pasteboard::tiffType},
    {"image/jpeg", &Pasteboard::jpegType},
}};

// Data over the limit becomes empty instead of being cut, as half an image is of no use. The
// callers still insert the type, so the item shows that it was there.
QByteArray bounded(QByteArray bytes)
{
    return bytes.size() <= ClipboardBridge::dataLimit ? bytes : QByteArray();
}

// The process id tells running instances apart: a copy made in a second instance counts as another
// program's.
QByteArray ownMark()
{
    return QByteArray::number(QCoreApplication::applicationPid());
}

} // namespace

ClipboardBridge::ClipboardBridge(Pasteboard& pasteboard, QClipboard& clipboard)
    : m_pasteboard(pasteboard), m_clipboard(clipboard)
{
    m_pasteboard.setWriteObserver([this](const std::vector<Pasteboard::Item>& items) { programWrote(items); });
    connect(&m_clipboard, &QClipboard::dataChanged, this, &ClipboardBridge::desktopChanged);
    // What was copied before the app started is on the pasteboard too.
    desktopChanged();
}

ClipboardBridge::~ClipboardBridge()
{
    // The observer captures `this`, and the pasteboard may outlive the bridge.
    m_pasteboard.setWriteObserver({});
}

std::vector<Pasteboard::Item> ClipboardBridge::itemsOf(const QMimeData& data)
{
    // Has to come before every other read, since the branches below would fetch the data itself.
    if (data.data(passwordHint).trimmed() == "secret") {
        // Only that it is there: a secret never enters this program's memory.
        Pasteboard::Item item{{Pasteboard::concealedType, {}}};
        if (data.hasText())
            item.insert(Pasteboard::textType, {});
        return {item};
    }
    std::vector<Pasteboard::Item> items;
    // URLs win over all else: each valid one becomes its own item, and text or images offered
    // beside them are not taken.
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            if (!url.isValid())
                continue;
            if (url.isLocalFile())
                items.push_back(Pasteboard::fileItem(url.toLocalFile()));
            else
                items.push_back({{Pasteboard::urlType, url.toEncoded()}, {Pasteboard::textType, url.toEncoded()}});
        }
        return items;
    }
    Pasteboard::Item item;
    if (data.hasText())
        item.insert(Pasteboard::textType, bounded(data.text().toUtf8()));
    for (const auto& [mime, type] : imageTypes)
        if (data.hasFormat(QLatin1String(mime)))
            item.insert(*type, bounded(data.data(QLatin1String(mime))));
    // Encoding is the last resort; when any of the encoded formats was offered, its original bytes
    // are kept.
    if (data.hasImage() && !item.contains(Pasteboard::pngType) && !item.contains(Pasteboard::tiffType) &&
        !item.contains(Pasteboard::jpegType)) {
        // A picture offered only as an image object (by another Qt program, for instance).
        const QImage image = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            item.insert(Pasteboard::pngType, bounded(png));
    }
    if (!item.isEmpty())
        items.push_back(item);
    return items;
}

// The caller owns the result; `programWrote` hands it to the clipboard, which takes ownership.
QMimeData* ClipboardBridge::mimeOf(const std::vector<Pasteboard::Item>& items)
{
    auto* mime = new QMimeData;
    mime->setData(offerMark, ownMark());
    QList<QUrl> urls;
    bool concealed = false;
    // URLs are gathered from all items, and a single concealed item marks the whole offer as
    // secret.
    for (const Pasteboard::Item& item : items) {
        concealed = concealed || item.contains(Pasteboard::concealedType);
        for (const QString* type : {&Pasteboard::fileURLType, &Pasteboard::urlType})
            if (const auto url = item.constFind(*type); url != item.constEnd())
                if (const QUrl parsed(QString::fromUtf8(*url), QUrl::StrictMode); parsed.isValid())
                    urls.append(parsed);
    }
    if (!urls.isEmpty())
        mime->setUrls(urls);
    if (!items.empty()) {
        // MIME data holds one value per format, so text and images come from the first item only.
        const Pasteboard::Item& first = items.front();
        if (const auto text = first.constFind(Pasteboard::textType); text != first.constEnd())
            mime->setText(QString::fromUtf8(*text));
        for (const auto& [type, identifier] : imageTypes)
            if (const auto bytes = first.constFind(*identifier); bytes != first.constEnd())
                mime->setData(QLatin1String(type), *bytes);
    }
    if (concealed)
        mime->setData(passwordHint, "secret");
    return mime;
}

void ClipboardBridge::desktopChanged()
{
    const QMimeData* data = m_clipboard.mimeData(QClipboard::Clipboard);
    if (!data || data->data(offerMark) == ownMark())
        return;
    std::vector<Pasteboard::Item> items = itemsOf(*data);
    // An emptied clipboard still goes through when the pasteboard holds something, and then clears
    // it.
    if (items.empty() && m_pasteboard.items().empty())
        return; // nothing was there and nothing is
    m_pasteboard.copyFromAnotherApp(items);
}

void ClipboardBridge::programWrote(const std::vector<Pasteboard::Item>& items)
{
    m_clipboard.setMimeData(mimeOf(items), QClipboard::Clipboard);
}

} // namespace plat
