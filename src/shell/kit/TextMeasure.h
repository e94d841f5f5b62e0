#pragma once

#include <QFont>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPointF;
class QTextLayout;

// One text in one font, shaped once: its natural width and the lines it breaks into at any width,
// at word boundaries (or anywhere inside a word wider than the line), as Qt's own text layout
// breaks it. Shaping is what costs in laying text out, and layouts ask a text for its height at
// many widths; this answers them all from one shaping.
class TextMeasure {
public:
    TextMeasure(const QString& text, const QFont& font);
    ~TextMeasure();

    // The measure of this text in this font, shaped once for every block that shows it: a window
    // repeats many of its texts (control titles, headings, permission names). The last ones asked
    // for are kept.
    static std::shared_ptr<const TextMeasure> shared(const QString& text, const QFont& font);
    static constexpr int kept = 1024;

    // False for text that reads right to left: callers lay it out with Qt's layout instead.
    bool usable() const { return m_usable; }
    double naturalWidth() const { return m_x.empty() ? 0 : m_x.back(); }
    double lineHeight() const { return m_lineHeight; }
    // The number of characters on each line at `width`; one empty line for an empty text.
    std::vector<int> lines(double width) const;
    // Draws the characters [from, from + length) as one line whose top left is `topLeft`, from the
    // glyphs already shaped (drawing needs no shaping of its own).
    void drawLine(QPainter& painter, int from, int length, const QPointF& topLeft) const;
    // The width of the characters [from, to), without the blanks that end it.
    double span(int from, int to) const;
    // Where the character boundary `at` lies on the unbroken line.
    double x(int at) const;

private:
    QString m_text;
    std::unique_ptr<QTextLayout> m_layout; // the text on one unbroken line, shaped once
    bool m_usable = true;
    double m_lineHeight = 0;
    // Where each character boundary lies on one unbroken line, found when first asked (NaN until
    // then): finding one costs a pass over the line, and a text that fits its width needs only its
    // end.
    mutable std::vector<double> m_x;
    mutable QMutex m_finding;
    bool m_forcedBreak = false;       // a line feed breaks the text
    std::vector<bool> m_breakAllowed; // a line may start at this position
    std::vector<bool> m_graphemeEnd;  // this position ends a grapheme (a break inside a word)
};
