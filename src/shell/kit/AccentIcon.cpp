/*
 * Paints a symbol centred on a faint rounded square of the same colour, both sized from one side
 * length. The setters store a value and ask for a repaint; colours are resolved while painting, so
 * a change of appearance needs only another repaint.
 */
#include "shell/kit/AccentIcon.h"

#include "platform/Symbols.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/SymbolIcon.h"

#include <QPainter>

#include <cmath>

AccentIcon::AccentIcon(const QString& icon, const Color::Adaptive& color, double side, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_side(side)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so that a fractional side is not clipped: 22.5 gives a widget of 23 by 23, in
    // which the square is still painted 22.5 wide.
    setFixedSize(int(std::ceil(side)), int(std::ceil(side)));
    followAppearance(this);
}

void AccentIcon::setIcon(const QString& icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void AccentIcon::setColor(const Color::Adaptive& color)
{
    m_color = color;
    update();
}

void AccentIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, m_side, m_side);
    painter.fillPath(ContinuousRect::path(square, cornerRadius()), m_color.resolved(fillOpacity));
    const double glyph = SymbolIcon::side(symbolSize());
    const QRectF box(square.center().x() - glyph / 2, square.center().y() - glyph / 2, glyph, glyph);
    plat::Symbols::paint(painter, box, m_icon, m_color.resolved());
}
