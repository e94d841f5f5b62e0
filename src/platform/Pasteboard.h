#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace plat {

// A pasteboard: items with data per type identifier, and a change count that every write moves
// by exactly one. The general pasteboard is shared with every other application.
class Pasteboard {
public:
    using Item = QMap<QString, QByteArray>; // type identifier -> data

    static inline const QString textType = QStringLiteral("public.utf8-plain-text");

    static Pasteboard& general();

    qint64 changeCount() const { return m_changeCount; }
    // Empties the pasteboard; returns the new change count.
    qint64 clearContents();
    // Replaces the contents with these items (one change).
    bool writeItems(const std::vector<Item>& items);
    bool setString(const QString& text) { return writeItems({Item{{textType, text.toUtf8()}}}); }

    const std::vector<Item>& items() const { return m_items; }
    QStringList types() const;
    // The first item's text, or a null string.
    QString string() const;
    QByteArray data(const QString& type) const;

    // Test side: another application writes, as if the user copied there.
    void copyFromAnotherApp(const QString& text);
    // Writes by this program fail while set.
    void setWritesFail(bool fail) { m_writesFail = fail; }
    void reset() { *this = Pasteboard(); }

private:
    std::vector<Item> m_items;
    qint64 m_changeCount = 0;
    bool m_writesFail = false;
};

} // namespace plat
