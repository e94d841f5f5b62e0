// Calendar texts without their alarm components.

#include "utilities/Organizer.h"

#include "app/FileActionError.h"

#include <algorithm>
#include <vector>

namespace Organizer {

namespace {

[[noreturn]] void unreadable()
{
    throw FileActionError(QStringLiteral("This calendar file couldn’t be read safely."));
}

// Whether the line, upper-cased, reads `word`. Upper-casing never shortens a text, so a longer line
// is never upper-cased, and an ASCII line is compared as it is.
bool reads(QStringView line, QLatin1StringView word)
{
    if (line.size() > word.size())
        return false;
    const bool ascii = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return line.size() == word.size() && line.compare(word, Qt::CaseInsensitive) == 0;
    return line.toString().toUpper() == word;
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

// The text with every line break made a line feed and every folded line joined to the line before:
// a break followed by a space or a tab goes, with that one character.
QString unfolded(const QString& text)
{
    // Qt's replacing of a two-character text is far slower than copying between carriage returns.
    QString lines;
    lines.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
        lines += QStringView(text).sliced(from, cr - from);
        from = cr + 1;
        if (from == text.size() || text.at(from) != QLatin1Char('\n'))
            lines += QLatin1Char('\n');
    }
    lines += QStringView(text).sliced(from);
    QString out;
    out.reserve(lines.size());
    qsizetype start = 0;
    for (qsizetype feed = lines.indexOf(QLatin1Char('\n')); feed >= 0 && feed + 1 < lines.size();
         feed = lines.indexOf(QLatin1Char('\n'), feed + 1)) {
        const QChar next = lines.at(feed + 1);
        if (next != QLatin1Char(' ') && next != QLatin1Char('\t'))
            continue;
        out += QStringView(lines).sliced(start, feed - start);
        start = feed + 2;
        feed = start - 1;
    }
    if (start == 0)
        return lines;
    out += QStringView(lines).sliced(start);
    return out;
}

} // namespace

QString removingAlarms(const QString& text)
{
    static constexpr QLatin1StringView beginAlarm("BEGIN:VALARM");
    static constexpr QLatin1StringView endAlarm("END:VALARM");
    static constexpr QLatin1StringView beginCalendar("BEGIN:VCALENDAR");
    static constexpr QLatin1StringView endCalendar("END:VCALENDAR");

    const QString lines = unfolded(text);
    std::vector<QStringView> kept;
    bool inAlarm = false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype feed = lines.indexOf(QLatin1Char('\n'), start);
        const bool last = feed < 0;
        const QStringView line = QStringView(lines).sliced(start, (last ? lines.size() : feed) - start);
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
            kept.push_back(line);
        }
        if (last)
            break;
        start = feed + 1;
    }

    if (kept.empty() || !reads(kept.front(), beginCalendar))
        unreadable();
    bool closed = false;
    qsizetype size = 0;
    for (const QStringView line : kept) {
        closed = closed || reads(line, endCalendar);
        size += line.size() + 2;
    }
    if (!closed)
        unreadable();

    QString result;
    result.reserve(size);
    for (size_t index = 0; index < kept.size(); ++index) {
        if (index > 0)
            result += QLatin1StringView("\r\n");
        result += kept[index];
    }
    return result;
}

} // namespace Organizer
