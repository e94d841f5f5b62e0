#include "shell/kit/TextBlock.h"

#include "shell/kit/AppearanceFollower.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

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
    m_wraps = wraps;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    changed();
}

void TextBlock::changed()
{
    updateGeometry();
    update();
}

double TextBlock::layOut(QTextLayout& layout, double width) const
{
    QTextOption option;
    option.setWrapMode(m_wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.setFont(font());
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
    return first ? QFontMetricsF(font()).height() : y;
}

QSize TextBlock::sizeHint() const
{
    QTextLayout layout(m_text);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFont(font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        line.setLineWidth(1e6);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    const double height = QFontMetricsF(font()).height();
    return QSize(int(std::ceil(width)) + 1, int(std::ceil(height)));
}

QSize TextBlock::minimumSizeHint() const
{
    if (!m_wraps)
        return sizeHint();
    // A wrapping text can narrow down to a few characters; its height follows its width.
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(std::min<double>(sizeHint().width(), metrics.averageCharWidth() * 6))),
                 int(std::ceil(metrics.height())));
}

int TextBlock::heightForWidth(int width) const
{
    QTextLayout layout(m_text);
    return int(std::ceil(layOut(layout, width)));
}

void TextBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(color());
    QTextLayout layout(m_text);
    layOut(layout, width());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const double x = rightToLeft ? width() - line.naturalTextWidth() : 0;
        line.draw(&painter, QPointF(x, 0));
    }
}
