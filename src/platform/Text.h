#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Text as the Mac compares and shows it.
namespace plat::Text {

// Sorts `items` by `key` in Finder's order: without regard to case, runs of digits by their value
// ("Scan 2" before "Scan 10"), in the user's language. Items whose keys compare equal keep their
// order.
template <typename T> void sortFinderOrder(std::vector<T>& items, const std::function<QString(const T&)>& key);

// The order above for two texts: negative, zero or positive.
int finderCompare(const QString& a, const QString& b);

// `finderCompare` in one pass for many texts: their positions in Finder's order (a stable sort).
std::vector<qsizetype> finderOrder(const QStringList& texts);

// A file size as Finder shows it, in decimal units: "Zero KB", "1 byte", "999 bytes", "12 KB",
// "1.2 MB", "3.45 GB", with the user's decimal separator.
QString byteCount(qint64 bytes);

// A moment in the user's locale, with the date abbreviated and the time to the second
// ("Mar 18, 2026 at 9:41:05 AM" in American English).
QString dateTime(const QDateTime& moment);

template <typename T> void sortFinderOrder(std::vector<T>& items, const std::function<QString(const T&)>& key)
{
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const T& item : items)
        texts.append(key(item));
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const qsizetype index : finderOrder(texts))
        sorted.push_back(std::move(items[size_t(index)]));
    items = std::move(sorted);
}

} // namespace plat::Text
