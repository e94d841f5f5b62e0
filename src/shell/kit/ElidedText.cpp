/*
 * Measures, cuts and paints one line of text in the widget's own font. The full string stays
 * stored and is cut afresh at each paint, so a resize needs no bookkeeping. A new text or font
 * also asks for a new layout, since the size hint is measured from both.
 */
#include "shell/kit/ElidedText.h"

#include "shell/kit/AppearanceFollower.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ElidedText::ElidedText(const QString& text, const QFont& font, const Color::Adaptive& color, Qt::TextElideMode mode,
                       QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color), m_mode(mode)
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followAppearance(this);
}

void ElidedText::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void ElidedText::setColor(const Color::Adaptive& color, double opacity)
{
    m_color = color;
    m_opacity = opacity;
    update();
}

QString ElidedText::shown() const
{
    return QFontMetricsF(font()).elidedText(m_text, m_mode, width());
}

QSize ElidedText::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up, so that a text 40.2 wide gets 41 and is not cut for want of a fraction.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
}

QSize ElidedText::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(color());
    const QFontMetricsF metrics(font());
    // drawText takes the baseline, so the ascent is added to the top of the centred line.
    painter.drawText(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()), shown());
}

void ElidedText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
