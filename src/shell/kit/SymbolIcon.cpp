/*
 * Paints one symbol in a square sized from its font size, centred in the widget's frame; a new
 * symbol or colour only repaints, since neither changes that size.
 */
#include "shell/kit/SymbolIcon.h"

#include "platform/Symbols.h"
#include "shell/kit/AppearanceFollower.h"

#include <QPainter>

#include <cmath>

SymbolIcon::SymbolIcon(const QString& symbol, double points, const Color::Adaptive& color, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_points(points), m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so that the fractional square fits: 13 points give 13 * 1.2 = 15.6, hence a frame
    // of 16.
    const int edge = int(std::ceil(side(points)));
    setFixedSize(edge, edge);
    followAppearance(this);
}

void SymbolIcon::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolIcon::setColor(const Color::Adaptive& color, double opacity)
{
    m_color = color;
    m_opacity = opacity;
    update();
}

void SymbolIcon::setFrame(const QSize& frame)
{
    setFixedSize(frame);
}

QSize SymbolIcon::sizeHint() const
{
    return size();
}

void SymbolIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double edge = side(m_points);
    // In a frame smaller than the square the origin turns negative, and the symbol is clipped
    // evenly.
    const QRectF box(width() / 2.0 - edge / 2, height() / 2.0 - edge / 2, edge, edge);
    plat::Symbols::paint(painter, box, m_symbol, color());
}
