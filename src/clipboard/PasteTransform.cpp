/*
 * Turns one text into another by the chosen operation, and maps operations to their titles and
 * back. apply picks the route: the line operations cut the text into views with lineViews, then
 * shorten, drop or reorder them and build the result in joined, while csv writes its rows
 * directly. The extraction operations gather views of regex matches and send them through the same
 * duplicate filter as lines. The views point into the caller's text, so that text must outlive
 * them. Nothing is kept between calls but the patterns and their compiled forms.
 */
#include "clipboard/PasteTransform.h"

#include "platform/Text.h"

#include <QSet>

#include <vector>

namespace PasteTransforms {

namespace {

using Lines = std::vector<QStringView>;

// Each break closes the line before it, and what follows the last break is added at the end even
// when it is empty. So "a\r\nb\r" gives "a", "b" and "", and an empty text gives one empty line.
Lines lineViews(QStringView text)
{
    Lines found;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        found.push_back(text.sliced(start, i - start));
        // Steps over the line feed of a pair; without this the pair would count as two breaks and
        // add an empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    found.push_back(text.sliced(start));
    return found;
}

QString joined(const Lines& lines, QStringView separator)
{
    // Counts one separator per line, one more than is written, so the reserved space covers the
    // whole result.
    qsizetype size = 0;
    for (const QStringView line : lines)
        size += line.size() + separator.size();
    QString result;
    result.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += separator;
        result += lines[i];
    }
    return result;
}

// Space, tab and the other Unicode space separators; no line break is among them.
bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimmedLine(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isHorizontalSpace(line[start]))
        ++start;
    // The test against start comes first, so a line made up of spaces ends as an empty view and is
    // not read before its beginning.
    while (end > start && isHorizontalSpace(line[end - 1]))
        --end;
    return line.sliced(start, end - start);
}

// Keeps the first of texts that are canonically equivalent, in their order.
Lines firstOfEach(const Lines& texts)
{
    Lines kept;
    QSet<QString> seen;
    seen.reserve(qsizetype(texts.size()));
    for (const QStringView text : texts) {
        // The key is the normalized form, so an é stored as one code point and one stored as e
        // plus an accent count as the same. The view that is kept still has the spelling of its
        // first appearance.
        const QString key = plat::Text::nfc(text.toString());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back(text);
    }
    return kept;
}

QString sorted(const QString& text)
{
    const Lines lines = lineViews(text);
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (const QStringView line : lines)
        texts.append(line.toString());
    Lines order;
    order.reserve(lines.size());
    // finderOrder yields positions in the list, which pick the views in sorted order; equal lines
    // all stay.
    for (const qsizetype index : plat::Text::finderOrder(texts))
        order.push_back(lines[size_t(index)]);
    return joined(order, u"\n");
}

QString csv(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 4 + 2);
    bool firstRow = true;
    for (const QStringView line : lineViews(text)) {
        if (!firstRow)
            result += u"\r\n";
        firstRow = false;
        result += u'"';
        // Every field is quoted: a tab closes one field and opens the next, and a quote inside a
        // field is doubled. The line a, tab, b"c becomes "a","b""c", and an empty line becomes one
        // empty quoted field.
        for (const QChar c : line) {
            if (c == u'\t')
                result += u"\",\"";
            else if (c == u'"')
                result += u"\"\"";
            else
                result += c;
        }
        result += u'"';
    }
    return result;
}

const QString emailPattern = QStringLiteral(R"((?i)[\w+.%'-]{1,128}@[\w.-]{1,255}\.[a-z]{2,})");
const QString webPattern = QStringLiteral(R"((?i)https?://[^\s<>"']+)");

bool isTrailing(QChar c)
{
    return QStringView(u".,;:!?)").contains(c);
}

// The distinct matches of the pattern, each without the punctuation around it, in text order.
QString extracted(const QString& text, const std::optional<plat::Text::Regex>& pattern)
{
    if (!pattern)
        return {};
    Lines found;
    const QStringView whole(text);
    for (const auto& match : pattern->matches(whole)) {
        QStringView value = whole.sliced(match.start, match.length);
        while (!value.isEmpty() && isTrailing(value.front()))
            value = value.sliced(1);
        while (!value.isEmpty() && isTrailing(value.back()))
            value.chop(1);
        found.push_back(value);
    }
    return joined(firstOfEach(found), u"\n");
}

} // namespace

QString title(PasteTransform transform)
{
    // fromTitle compares against these strings, so two operations must not share a title.
    switch (transform) {
    case PasteTransform::clean:
        return QStringLiteral("Trim lines");
    case PasteTransform::unique:
        return QStringLiteral("Remove duplicate lines");
    case PasteTransform::sort:
        return QStringLiteral("Sort lines");
    case PasteTransform::lower:
        return QStringLiteral("lowercase");
    case PasteTransform::upper:
        return QStringLiteral("UPPERCASE");
    case PasteTransform::title:
        return QStringLiteral("Title Case");
    case PasteTransform::email:
        return QStringLiteral("Extract emails");
    case PasteTransform::web:
        return QStringLiteral("Extract web addresses");
    case PasteTransform::csv:
        return QStringLiteral("Tab-separated table to CSV");
    case PasteTransform::plain:
        return QStringLiteral("Plain text");
    }
    return {};
}

std::optional<PasteTransform> fromTitle(const QString& text)
{
    for (const PasteTransform transform : allCases)
        if (title(transform) == text)
            return transform;
    return std::nullopt;
}

QStringList lines(const QString& text)
{
    QStringList result;
    for (const QStringView line : lineViews(text))
        result.append(line.toString());
    return result;
}

QString apply(PasteTransform transform, const QString& text)
{
    switch (transform) {
    case PasteTransform::clean: {
        Lines trimmed = lineViews(text);
        for (QStringView& line : trimmed)
            line = trimmedLine(line);
        return joined(trimmed, u"\n");
    }
    case PasteTransform::unique:
        return joined(firstOfEach(lineViews(text)), u"\n");
    case PasteTransform::sort:
        return sorted(text);
    case PasteTransform::lower:
        return plat::Text::lowercased(text);
    case PasteTransform::upper:
        return plat::Text::uppercased(text);
    case PasteTransform::title:
        return plat::Text::titleCased(text);
    case PasteTransform::email: {
        // The pattern needs an @, so a text without one is answered without compiling or running
        // it.
        if (!text.contains(u'@'))
            return {};
        // Compiled on the first call and reused; C++ makes this initialization happen once even
        // when several threads arrive together.
        static const auto pattern = plat::Text::Regex::compile(emailPattern);
        return extracted(text, pattern);
    }
    case PasteTransform::web: {
        static const auto pattern = plat::Text::Regex::compile(webPattern);
        return extracted(text, pattern);
    }
    case PasteTransform::csv:
        return csv(text);
    case PasteTransform::plain:
        return text;
    }
    return text;
}

} // namespace PasteTransforms
