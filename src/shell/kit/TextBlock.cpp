/*
 * Sizes and paints a text from one decision per width: fit() tries font scales until the lines are
 * few enough, heightForWidth() reports the height it found, and paintEvent() draws with the same
 * scale and cut. Measuring goes through a shared TextMeasure where that is usable and through
 * QTextLayout otherwise. The results are cached in mutable members, so a setter that affects the
 * layout must end in changed(), which drops them; colour and centring only repaint.
 */
#include "shell/kit/TextBlock.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/TextMeasure.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The scale steps tried before a limited text is cut.
constexpr double scaleStep = 0.01;
// A wrapping text can narrow down to this many average characters.
constexpr double narrowestCharacters = 6;

} // namespace

TextBlock::TextBlock(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color)
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followAppearance(this);
}

// Defined here, where QTextLayout is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
TextBlock::~TextBlock() = default;

QSizePolicy TextBlock::fillingWidth()
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

TextBlock* TextBlock::filling(const QString& text, const QFont& font, const Color::Adaptive& color, QWidget* parent)
{
    auto* block = new TextBlock(text, font, color, parent);
    block->setSizePolicy(fillingWidth());
    return block;
}

void TextBlock::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void TextBlock::setColor(const Color::Adaptive& color, double opacity)
{
    m_color = color;
    m_opacity = opacity;
    update();
}

void TextBlock::setLineSpacing(double points)
{
    m_lineSpacing = points;
    changed();
}

void TextBlock::setWrapping(bool wraps)
{
    // Starts from the current policy so that the Expanding width set by filling() survives; only
    // the height-for-width flag follows the wrapping.
    m_wraps = wraps;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    changed();
}

void TextBlock::setMaximumLines(int lines)
{
    m_maximumLines = std::max(lines, 0);
    changed();
}

void TextBlock::setMinimumScale(double scale)
{
    // The floor of 0.1 keeps the shrunken point size above zero; the ceiling of 1 means the font
    // never grows.
    m_minimumScale = std::clamp(scale, 0.1, 1.0);
    changed();
}

void TextBlock::setCentred(bool centred)
{
    if (centred == m_centred)
        return;
    m_centred = centred;
    update();
}

void TextBlock::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        changed();
    QWidget::changeEvent(event);
}

// updateGeometry() makes the parent layout ask for the sizes again. m_nextFit may stay where it
// is, since the slots are all empty after the fill.
void TextBlock::changed()
{
    m_measures.clear();
    m_fits.fill({});
    m_naturalWidth = -1;
    m_drawn.reset();
    m_drawnWidth = -1;
    updateGeometry();
    update();
}

QFont TextBlock::scaled(double scale) const
{
    QFont result = font();
    if (scale < 1)
        result.setPointSizeF(result.pointSizeF() * scale);
    return result;
}

double TextBlock::layOut(QTextLayout& layout, const QFont& font, double width) const
{
    QTextOption option;
    option.setWrapMode(m_wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.setFont(font);
    layout.beginLayout();
    double y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (!first)
            y += m_lineSpacing;
        first = false;
        line.setLineWidth(m_wraps ? width : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return first ? QFontMetricsF(font).height() : y;
}

const TextMeasure& TextBlock::measure(double scale) const
{
    // The scale is compared exactly, which works because paintEvent() passes back the very value
    // fit() stored. The reference returned is to the measure the shared_ptr holds, not to the
    // vector's entry, so it survives growth of the vector; callers must not keep it past
    // changed().
    for (const auto& [at, measured] : m_measures)
        if (at == scale)
            return *measured;
    m_measures.emplace_back(scale, TextMeasure::shared(m_text, scaled(scale)));
    return *m_measures.back().second;
}

std::vector<int> TextBlock::lineLengths(const TextMeasure& measured, double width) const
{
    if (!m_wraps)
        return {int(m_text.size())};
    return measured.lines(width);
}

void TextBlock::layOutLines(QTextLayout& layout, const QFont& font, const std::vector<int>& lengths) const
{
    // Lines of given lengths may end inside a word (one too long for the line).
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.setFont(font);
    layout.beginLayout();
    double y = 0;
    for (int length : lengths) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setNumColumns(length);
        line.setPosition(QPointF(0, y));
        y += line.height() + m_lineSpacing;
    }
    layout.endLayout();
}

TextBlock::Fit TextBlock::fit(int width) const
{
    for (const CachedFit& cached : m_fits)
        if (cached.width == width)
            return cached.fit;
    const int limit = m_wraps ? m_maximumLines : 0;
    // Shrinking applies only to a wrapping text with a limit; without one, the first pass at scale
    // 1 is accepted below.
    const double lowest = limit > 0 ? m_minimumScale : 1;
    Fit result;
    for (double scale = 1;; scale -= scaleStep) {
        // With a minimum scale of 0.87 the loop tries 1.00, 0.99 and so on down to 0.87, 14 scales
        // in all. Repeated subtraction drifts a little, and the 1e-9 keeps that drift from ending
        // the loop a step early.
        const bool last = scale - scaleStep < lowest - 1e-9;
        int lines = 0;
        double height = 0;
        double lineHeight = 0;
        if (const TextMeasure& measured = measure(scale); measured.usable()) {
            lines = int(lineLengths(measured, width).size());
            lineHeight = measured.lineHeight();
            // Spacing goes between lines only: 3 lines of 17 with 2 extra take 3 * 17 + 2 * 2 =
            // 55.
            height = lines * lineHeight + (lines - 1) * m_lineSpacing;
        } else {
            QTextLayout layout(m_text);
            height = layOut(layout, scaled(scale), width);
            lines = std::max(layout.lineCount(), 1);
            lineHeight = layout.lineCount() > 0 ? layout.lineAt(0).height() : height;
        }
        if (limit == 0 || lines <= limit) {
            result = {scale, lines, false, height};
            break;
        }
        if (last) {
            // Still too long at the smallest scale: the last line allowed ends in an ellipsis.
            result = {scale, limit, true, limit * lineHeight + (limit - 1) * m_lineSpacing};
            break;
        }
    }
    // The slots are reused in a ring: with six of them, a seventh width overwrites the first.
    m_fits[size_t(m_nextFit)] = {width, result};
    m_nextFit = (m_nextFit + 1) % cachedFits;
    return result;
}

QSize TextBlock::sizeHint() const
{
    if (m_naturalWidth < 0 && measure(1).usable())
        m_naturalWidth = measure(1).naturalWidth();
    // Still negative means the shared measure is unusable, as for right-to-left text, so one
    // unwrapped line is laid out to find the width.
    if (m_naturalWidth < 0) {
        QTextLayout layout(m_text);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setFont(font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        m_naturalWidth = 0;
        if (line.isValid()) {
            line.setLineWidth(1e6);
            m_naturalWidth = line.naturalTextWidth();
        }
        layout.endLayout();
    }
    const double height = QFontMetricsF(font()).height();
    // Rounded up with one pixel to spare: a natural width of 80.2 gives 82.
    return QSize(int(std::ceil(m_naturalWidth)) + 1, int(std::ceil(height)));
}

QSize TextBlock::minimumSizeHint() const
{
    // With an average character 7 wide, a limited text may narrow to 21 and another wrapping text
    // to 42, or to the hinted width where that is smaller.
    const QFontMetricsF metrics(font());
    // A limited text narrows as far as its holder needs: it shrinks and then cuts its end.
    if (m_wraps && m_maximumLines > 0)
        return QSize(int(std::ceil(std::min<double>(sizeHint().width(), metrics.averageCharWidth() * 3))),
                     int(std::ceil(metrics.height() * m_minimumScale)));
    if (!m_wraps)
        return sizeHint();
    // A wrapping text can narrow down to a few characters; its height follows its width.
    return QSize(int(std::ceil(std::min<double>(sizeHint().width(), metrics.averageCharWidth() * narrowestCharacters))),
                 int(std::ceil(metrics.height())));
}

int TextBlock::heightForWidth(int width) const
{
    // A layout may offer more than the block ever takes; the block is drawn at its maximum then.
    return int(std::ceil(fit(std::min(width, maximumWidth())).height));
}

void TextBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color());
    const Fit how = fit(width());
    const QFont drawn = scaled(how.scale);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The ready-shaped glyphs serve whole lines that start at the left or are centred. A cut text
    // needs an ellipsis in its last line, and a right-to-left block needs its lines set against
    // the right edge, so both go on to the layout below.
    if (const TextMeasure& measured = measure(how.scale); measured.usable() && !how.cut && !rightToLeft) {
        // The glyphs shaped for measuring are drawn as they are, line by line.
        int from = 0;
        double y = 0;
        for (int length : lineLengths(measured, width())) {
            const double x = m_centred ? (width() - measured.span(from, from + length)) / 2 : 0;
            measured.drawLine(painter, from, length, QPointF(x, y));
            from += length;
            y += measured.lineHeight() + m_lineSpacing;
        }
        return;
    }
    // The width alone keys this layout: the scale follows from it, and a change of text, font,
    // spacing or limits drops the layout in changed(). The colour comes from the painter's pen at
    // each paint.
    if (!m_drawn || m_drawnWidth != width()) {
        m_drawn = std::make_unique<QTextLayout>(m_text);
        if (const TextMeasure& measured = measure(how.scale); measured.usable())
            layOutLines(*m_drawn, drawn, lineLengths(measured, width()));
        else
            layOut(*m_drawn, drawn, width());
        m_drawnWidth = width();
    }
    QTextLayout& layout = *m_drawn;
    const int shown = std::min(how.cut ? how.lines : layout.lineCount(), layout.lineCount());
    for (int i = 0; i < shown; ++i) {
        QTextLine line = layout.lineAt(i);
        if (how.cut && i == shown - 1) {
            // The rest of the text, cut to the line with an ellipsis.
            painter.setFont(drawn);
            // Taken from the start of the last line to the end of the text, not just that line, so
            // that elidedText() sees more than fits and puts in the ellipsis.
            const QString rest = m_text.mid(line.textStart());
            const QString elided = QFontMetricsF(drawn).elidedText(rest, Qt::ElideRight, width());
            const double advance = QFontMetricsF(drawn).horizontalAdvance(elided);
            const double x = m_centred ? (width() - advance) / 2 : rightToLeft ? width() - advance : 0;
            painter.drawText(QPointF(x, line.y() + line.ascent()), elided);
            break;
        }
        const double natural = line.naturalTextWidth();
        const double x = m_centred ? (width() - natural) / 2 : rightToLeft ? width() - natural : 0;
        // The y offset stays 0 because draw() adds the line's own position, set when it was laid
        // out.
        line.draw(&painter, QPointF(x, 0));
    }
}
