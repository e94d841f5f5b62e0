#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

// The search words of one or more texts, folded for case and diacritics and cut at every character
// that is neither a letter, a number nor a modifier-key symbol. The words sit back to back in one
// buffer that keeps its capacity across `clear()`; tool search folds a whole catalogue into one.
class SearchWords {
public:
    SearchWords() = default;
    explicit SearchWords(QStringView text) { append(text); }

    // Forgets the words but keeps the memory.
    void clear();
    // Folds `text` and appends its words after the ones already held.
    void append(QStringView text);

    qsizetype size() const { return qsizetype(m_spans.size()); }
    bool isEmpty() const { return m_spans.empty(); }
    QStringView at(qsizetype index) const
    {
        const auto& [start, length] = m_spans[size_t(index)];
        return QStringView(m_chars.data() + start, length);
    }
    // Whether this word is one of the words held.
    bool contains(QStringView word) const;
    QStringList toStringList() const;

    // Word for word equality.
    bool operator==(const SearchWords& other) const;

private:
    void appendCodePoint(char32_t c, qsizetype& start);
    void reserve(qsizetype units);
    void appendToWord(char16_t unit, qsizetype& start)
    {
        if (start < 0)
            start = m_used;
        if (m_used == qsizetype(m_chars.size()))
            reserve(1);
        m_chars[size_t(m_used++)] = unit;
    }
    void endWord(qsizetype& start)
    {
        if (start >= 0)
            m_spans.emplace_back(start, m_used - start);
        start = -1;
    }

    std::vector<char16_t> m_chars; // the first m_used units are words
    qsizetype m_used = 0;
    std::vector<std::pair<qsizetype, qsizetype>> m_spans; // start and length in m_chars
};
