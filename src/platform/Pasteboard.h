#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace plat {

// A pasteboard: items with data per type identifier, and a change count that every write moves
// by exactly one. The general pasteboard is shared with every other application.
class Pasteboard {
public:
    using Item = QMap<QString, QByteArray>; // type identifier -> data

    static inline const QString textType = QStringLiteral("public.utf8-plain-text");
    static inline const QString fileURLType = QStringLiteral("public.file-url");
    static inline const QString pngType = QStringLiteral("public.png");
    static inline const QString tiffType = QStringLiteral("public.tiff");
    static inline const QString jpegType = QStringLiteral("public.jpeg");
    static inline const QString heicType = QStringLiteral("public.heic");
    static inline const QString urlType = QStringLiteral("public.url");
    // The marker a password manager puts beside what it copies.
    static inline const QString concealedType = QStringLiteral("org.nspasteboard.ConcealedType");
    // Image data larger than this is not decoded.
    static constexpr qsizetype imageLimit = 64 * 1024 * 1024;

    static Pasteboard& general();

    qint64 changeCount() const { return m_changeCount; }
    // Empties the pasteboard; returns the new change count.
    qint64 clearContents();
    // Replaces the contents with these items (one change).
    bool writeItems(const std::vector<Item>& items);
    bool setString(const QString& text) { return writeItems({Item{{textType, text.toUtf8()}}}); }
    // Replaces the contents with one item holding `data` as `type` (`pngType` for an image), one
    // change; false when the pasteboard refuses it.
    bool setData(const QByteArray& data, const QString& type) { return writeItems({Item{{type, data}}}); }

    const std::vector<Item>& items() const { return m_items; }
    // Every type of every item, each once, in the order met. Reading the types is no read of the contents.
    QStringList types() const;
    // The first item's text, or a null string.
    QString string() const;
    QByteArray data(const QString& type) const;
    // One item's data of this type (empty when it has none), as a reader walks the items.
    QByteArray data(qsizetype item, const QString& type) const;
    // The file URLs of the items, in pasteboard order; anything that is no local file URL is passed over.
    QList<QUrl> fileURLs() const;
    // The image of the first item that holds one (PNG, TIFF, JPEG or HEIC data, in that order of
    // preference), turned upright; a null image when there is none or it cannot be decoded.
    QImage image() const;

    // An item holding one file URL, as a file manager puts it on the pasteboard.
    static Item fileItem(const QString& path);

    // Called after each write of this program (not another application's), with the new contents:
    // the desktop's clipboard follows it in the app.
    void setWriteObserver(std::function<void(const std::vector<Item>&)> observer) { m_observer = std::move(observer); }

    // Test side: another application writes, as if the user copied there.
    void copyFromAnotherApp(const QString& text);
    void copyFromAnotherApp(const std::vector<Item>& items);
    // Runs once, right after the program's next read of the contents (text, data, image or file
    // URLs): as if the user copied something else meanwhile.
    void afterNextRead(std::function<void()> hook) { m_afterRead = std::move(hook); }
    // How many times the program read the contents (not the types or the change count).
    int reads() const { return m_reads; }
    // Writes by this program fail while set.
    void setWritesFail(bool fail) { m_writesFail = fail; }
    void reset() { *this = Pasteboard(); }

private:
    void contentsRead() const;

    std::vector<Item> m_items;
    qint64 m_changeCount = 0;
    bool m_writesFail = false;
    mutable int m_reads = 0;
    mutable std::function<void()> m_afterRead;
    std::function<void(const std::vector<Item>&)> m_observer;
};

} // namespace plat
