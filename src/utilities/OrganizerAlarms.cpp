// Calendar texts without their alarm components.

#include "utilities/Organizer.h"

#include "app/FileActionError.h"

#include <algorithm>

namespace Organizer {

namespace {

[[noreturn]] void unreadable()
{
    throw FileActionError(QStringLiteral("This calendar file couldn’t be read safely."));
}

// Whether the line, upper-cased, reads `word` (upper-case ASCII). Upper-casing never shortens a
// text, so a longer line never reads it; an ASCII line is compared letter by letter and left at its
// first difference, and only a line with another character is upper-cased whole (that character
// may become more than one).
bool reads(QStringView line, QLatin1StringView word)
{
    if (line.size() > word.size())
        return false;
    for (qsizetype index = 0; index < line.size(); ++index) {
        const char16_t c = line[index].unicode();
        if (c >= 0x80)
            return line.toString().toUpper() == word;
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        if (upper != char16_t(word[index].unicode()))
            return false;
    }
    return line.size() == word.size();
}

QStringView trimmedOfBlanks(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QLatin1Char('\t')))
        --end;
    return line.sliced(start, end - start);
}

// The lines of a text one after the other, whatever their breaks (CRLF, CR or LF): a text that ends
// in a break has a last, empty line.
class Lines {
public:
    explicit Lines(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_done; }
    // The line that comes next, without taking it.
    QStringView peek()
    {
        find();
        return m_text.sliced(m_start, m_end - m_start);
    }
    QStringView take()
    {
        const QStringView line = peek();
        m_found = false;
        if (m_end == m_text.size()) {
            m_done = true;
        } else {
            const bool crlf = m_text[m_end] == u'\r' && m_end + 1 < m_text.size() && m_text[m_end + 1] == u'\n';
            m_start = m_end + (crlf ? 2 : 1);
        }
        return line;
    }

private:
    // Each kind of break is searched for once along the text, so it is read about twice in all.
    void find()
    {
        if (m_found)
            return;
        if (m_feed != none && m_feed < m_start)
            m_feed = m_text.indexOf(u'\n', m_start);
        if (m_return != none && m_return < m_start)
            m_return = m_text.indexOf(u'\r', m_start);
        m_end = m_feed == none ? m_return : m_return == none ? m_feed : std::min(m_feed, m_return);
        if (m_end < 0)
            m_end = m_text.size();
        m_found = true;
    }

    static constexpr qsizetype none = -1;
    static constexpr qsizetype unknown = -2;

    QStringView m_text;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    qsizetype m_feed = unknown;   // the next line feed from m_start on, or none
    qsizetype m_return = unknown; // the next carriage return, or none
    bool m_found = false;
    bool m_done = false;
};

bool continues(QStringView line)
{
    return !line.isEmpty() && (line[0] == u' ' || line[0] == u'\t');
}

} // namespace

QString removingAlarms(const QString& text)
{
    static constexpr QLatin1StringView beginAlarm("BEGIN:VALARM");
    static constexpr QLatin1StringView endAlarm("END:VALARM");
    static constexpr QLatin1StringView beginCalendar("BEGIN:VCALENDAR");
    static constexpr QLatin1StringView endCalendar("END:VCALENDAR");

    // One walk along the text: each line unfolded (the lines that continue it joined, less their
    // first character), judged, and when kept written out with CRLF before the next.
    QString result;
    result.reserve(text.size() + text.size() / 16);
    QString joined;
    bool inAlarm = false;
    bool first = true;
    bool closed = false;
    Lines lines(text);
    while (!lines.atEnd()) {
        QStringView line = lines.take();
        if (!lines.atEnd() && continues(lines.peek())) {
            joined = line.toString();
            while (!lines.atEnd() && continues(lines.peek()))
                joined += lines.take().sliced(1);
            line = joined;
        }
        const bool last = lines.atEnd();
        const QStringView word = trimmedOfBlanks(line);
        if (reads(word, beginAlarm)) {
            if (inAlarm || last)
                unreadable();
            inAlarm = true;
        } else if (reads(word, endAlarm)) {
            if (!inAlarm)
                unreadable();
            inAlarm = false;
        } else if (inAlarm) {
            if (last)
                unreadable();
        } else {
            if (first && !reads(line, beginCalendar))
                unreadable();
            closed = closed || reads(line, endCalendar);
            if (!first)
                result += QLatin1StringView("\r\n");
            result += line;
            first = false;
        }
    }
    if (first || !closed)
        unreadable();
    return result;
}

} // namespace Organizer
