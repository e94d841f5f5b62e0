#include "shell/SearchWords.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace {

// Modifier-key symbols are typed into queries to find shortcuts, so they belong to words.
bool isModifierSymbol(char32_t c)
{
    return c == U'⌘' || c == U'⌥' || c == U'⌃' || c == U'⇧';
}

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// ASCII letters and digits lower-cased; 0 for every other ASCII character, which separates words.
constexpr std::array<char16_t, 128> asciiFolded = [] {
    std::array<char16_t, 128> table{};
    for (char16_t c = '0'; c <= '9'; ++c)
        table[c] = c;
    for (char16_t c = 'a'; c <= 'z'; ++c)
        table[c] = c;
    for (char16_t c = 'A'; c <= 'Z'; ++c)
        table[c] = c + ('a' - 'A');
    return table;
}();

} // namespace

void SearchWords::clear()
{
    m_used = 0;
    m_spans.clear();
}

void SearchWords::reserve(qsizetype units)
{
    if (qsizetype(m_chars.size()) - m_used < units)
        m_chars.resize(std::max(m_chars.size() * 2, size_t(m_used + units)));
}

void SearchWords::append(QStringView text)
{
    // Catalogue texts are mostly ASCII: that path runs on locals and a table, without Unicode
    // lookups or bounds checks, having reserved a unit per input unit up front.
    const qsizetype n = text.size();
    reserve(n);
    const char16_t* in = text.utf16();
    char16_t* out = m_chars.data();
    qsizetype used = m_used;
    qsizetype start = -1; // where the word being read began in m_chars, or -1 between words
    for (qsizetype i = 0; i < n;) {
        char32_t c = in[i++];
        if (c < 0x80) {
            if (const char16_t folded = asciiFolded[c]) {
                if (start < 0)
                    start = used;
                out[used++] = folded;
            } else if (start >= 0) {
                m_spans.emplace_back(start, used - start);
                start = -1;
            }
            continue;
        }
        if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(in[i]))
            c = QChar::surrogateToUcs4(char16_t(c), in[i++]);
        m_used = used;
        appendCodePoint(c, start);
        reserve(n - i);
        out = m_chars.data();
        used = m_used;
    }
    m_used = used;
    endWord(start);
}

void SearchWords::appendCodePoint(char32_t c, qsizetype& start)
{
    // Canonical decomposition, applied recursively, splits a letter from its diacritics.
    if (c >= 0xC0 && QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            char32_t part = parts[i].unicode();
            if (parts[i].isHighSurrogate() && i + 1 < parts.size()) {
                part = QChar::surrogateToUcs4(parts[i], parts[i + 1]);
                ++i;
            }
            appendCodePoint(part, start);
        }
        return;
    }
    // A diacritic vanishes without splitting the word it sat on.
    if (isMark(c))
        return;
    c = QChar::toLower(QChar::toCaseFolded(c));
    if (!QChar::isLetterOrNumber(c) && !isModifierSymbol(c)) {
        endWord(start);
        return;
    }
    if (QChar::requiresSurrogates(c)) {
        appendToWord(QChar::highSurrogate(c), start);
        appendToWord(QChar::lowSurrogate(c), start);
    } else {
        appendToWord(char16_t(c), start);
    }
}

bool SearchWords::contains(QStringView word) const
{
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i) == word)
            return true;
    return false;
}

QStringList SearchWords::toStringList() const
{
    QStringList list;
    list.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        list.append(at(i).toString());
    return list;
}

bool SearchWords::operator==(const SearchWords& other) const
{
    if (size() != other.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i)
        if (at(i) != other.at(i))
            return false;
    return true;
}
