#include "shell/kit/TextMeasure.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <utility>

TextMeasure::TextMeasure(const QString& text, const QFont& font) : m_text(text)
{
    const int n = int(text.size());
    m_x.assign(size_t(n) + 1, std::numeric_limits<double>::quiet_NaN());
    m_x[0] = 0;
    m_breakAllowed.assign(size_t(n) + 1, false);
    m_graphemeEnd.assign(size_t(n) + 1, false);
    if (text.isRightToLeft()) {
        m_usable = false;
        std::fill(m_x.begin(), m_x.end(), 0);
        return;
    }
    // Shaped on one line, where a line feed would end it: each is shaped as a zero-width space
    // instead (the lines still break after it, from `text`).
    QString unbroken = text;
    for (QChar& character : unbroken)
        if (character == QChar::LineFeed || character == QChar::LineSeparator)
            character = QChar(0x200B);
    m_layout = std::make_unique<QTextLayout>(unbroken, font);
    QTextLayout& layout = *m_layout;
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e9);
    layout.endLayout();
    m_lineHeight = line.isValid() ? line.height() : QFontMetricsF(font).height();
    if (!line.isValid()) {
        std::fill(m_x.begin(), m_x.end(), 0);
        return;
    }
    // The line's advance is where its end lies; asking for the end as a cursor position shapes
    // parts of the line again, for a text that may never be drawn.
    m_x[size_t(n)] = line.horizontalAdvance();

    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < n; at = breaks.toNextBoundary())
        m_breakAllowed[size_t(at)] = true;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary())
        m_graphemeEnd[size_t(at)] = true;
    // A forced break (a line feed) also ends a line.
    for (int i = 0; i < n; ++i)
        if (text.at(i) == QChar::LineFeed || text.at(i) == QChar::LineSeparator) {
            m_breakAllowed[size_t(i) + 1] = true;
            m_forcedBreak = true;
        }
}

double TextMeasure::x(int at) const
{
    QMutexLocker lock(&m_finding);
    double& found = m_x[size_t(at)];
    if (std::isnan(found))
        found = m_layout->lineAt(0).cursorToX(at);
    return found;
}

TextMeasure::~TextMeasure() = default;

std::shared_ptr<const TextMeasure> TextMeasure::shared(const QString& text, const QFont& font)
{
    // What shapes a text: its font's description (family, size, weight, spacing...) and hinting.
    const QString key = font.key() + QLatin1Char('|') + QString::number(int(font.hintingPreference())) +
                        QLatin1Char('|') + QString::number(int(font.kerning())) + QLatin1Char('|') + text;
    static QMutex guard;
    static std::list<std::pair<QString, std::shared_ptr<const TextMeasure>>> recent;
    static QHash<QString, decltype(recent)::iterator> index;
    QMutexLocker lock(&guard);
    if (const auto found = index.constFind(key); found != index.constEnd()) {
        recent.splice(recent.begin(), recent, *found);
        return recent.front().second;
    }
    auto measured = std::make_shared<const TextMeasure>(text, font);
    recent.emplace_front(key, measured);
    index.insert(key, recent.begin());
    if (recent.size() > size_t(kept)) {
        index.remove(recent.back().first);
        recent.pop_back();
    }
    return measured;
}

void TextMeasure::drawLine(QPainter& painter, int from, int length, const QPointF& topLeft) const
{
    if (!m_layout || m_layout->lineCount() == 0 || length <= 0)
        return;
    const QTextLine line = m_layout->lineAt(0);
    const QPointF offset(topLeft.x() - x(from), topLeft.y() - line.y());
    for (const QGlyphRun& run : line.glyphRuns(from, length))
        painter.drawGlyphRun(offset, run);
}

double TextMeasure::span(int from, int to) const
{
    while (to > from && m_text.at(to - 1).isSpace())
        --to;
    return x(to) - x(from);
}

std::vector<int> TextMeasure::lines(double width) const
{
    const int n = int(m_text.size());
    if (n == 0)
        return {0};
    const auto endsWithFeed = [this](int at) {
        const QChar last = m_text.at(at - 1);
        return last == QChar::LineFeed || last == QChar::LineSeparator;
    };
    // Widths only grow: a text that fits whole is one line, wherever it could break.
    if (!m_forcedBreak && span(0, n) <= width)
        return {n};
    std::vector<int> counts;
    int start = 0;
    while (start < n) {
        // The furthest break whose line fits, stopping at a line feed; widths only grow.
        int fits = -1;
        int first = -1;
        for (int at = start + 1; at <= n; ++at) {
            if (at < n && !m_breakAllowed[size_t(at)])
                continue;
            if (first < 0)
                first = at;
            if (span(start, at) > width)
                break;
            fits = at;
            if (endsWithFeed(at))
                break;
        }
        int end = fits;
        if (end < 0) {
            // Not even the first word fits: it breaks between graphemes, keeping at least one.
            for (int at = start + 1; at <= first; ++at) {
                if (!m_graphemeEnd[size_t(at)])
                    continue;
                if (end >= 0 && span(start, at) > width)
                    break;
                end = at;
            }
            if (end < 0)
                end = first;
        }
        counts.push_back(end - start);
        start = end;
    }
    return counts;
}
