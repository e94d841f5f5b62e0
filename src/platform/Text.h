#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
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
// The parts of that: the abbreviated date alone ("Mar 18, 2026"), the short time ("9:41 AM") and
// the standard time, to the second ("9:41:05 AM").
QString abbreviatedDate(const QDateTime& moment);
QString shortTime(const QDateTime& moment);
QString standardTime(const QDateTime& moment);

// The user's full name as the system reports it for the current account: the account's full-name
// field, else its login name.
QString fullUserName();
// The full name an account's passwd GECOS field gives: the field up to its first comma, each "&"
// standing for the login name with its first letter upper-cased, blanks around it dropped; the
// login name when that leaves nothing.
QString accountFullName(const QString& gecos, const QString& login);

// Characters as the user sees them (extended grapheme clusters): an emoji, or a letter with its
// combining marks, is one.
qsizetype graphemeCount(QStringView text);
// The first `count` characters of `text` in that sense, none of them split.
QString graphemePrefix(const QString& text, qsizetype count);
// The length of the text in UTF-8, in bytes, counted without converting it.
qsizetype utf8Size(QStringView text);

// Canonical composition (NFC): texts that are canonically equivalent ("é" as one character or as
// "e" and a combining accent) come out the same, so comparing these compares the texts as Unicode
// says they are equal.
QString nfc(const QString& text);
// Whether the two texts are canonically equivalent.
bool canonicallyEqual(const QString& a, const QString& b);

// Unicode's default case mappings, the same in every locale ("ß" upper-cases to "SS", a final
// sigma lower-cases to "ς").
QString lowercased(const QString& text);
QString uppercased(const QString& text);
// Every word with its first letter upper-cased and its other letters lower-cased, words as Unicode
// finds them ("don't STOP" gives "Don't Stop"); the same in every locale.
QString titleCased(const QString& text);

// The locale identifiers the system knows ("en", "en_GB", "sr_Latn" …), in ICU's order.
QStringList localeIdentifiers();
// The language of a language code named in the language of `displayLocale` ("de" in "en_US"
// gives "German"); empty when the system has no name for it.
QString languageName(const QString& code, const QString& displayLocale);

// A regular expression in ICU's syntax, compiled once; any thread may search with it.
class Regex {
public:
    // None when the pattern does not compile.
    static std::optional<Regex> compile(const QString& pattern);

    struct Match {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    // Whether it matches anywhere in `text`.
    bool search(QStringView text) const;
    // Every match, left to right, none overlapping the one before.
    std::vector<Match> matches(QStringView text) const;

private:
    struct Compiled;
    explicit Regex(std::shared_ptr<const Compiled> compiled) : m_compiled(std::move(compiled)) {}
    std::shared_ptr<const Compiled> m_compiled;
};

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
