/*
 * Paints a hairline in a widget fixed at one pixel high and mirrors the inset: at width 200 and
 * inset 12 it covers x 12 to 200, or 0 to 188 right to left.
 */
#include "shell/kit/Divider.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"

#include <QPainter>

Divider::Divider(double inset, QWidget* parent) : QWidget(parent), m_inset(inset)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    followAppearance(this);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QRectF line = rightToLeft ? QRectF(0, 0, width() - m_inset, 1) : QRectF(m_inset, 0, width() - m_inset, 1);
    painter.fillRect(line, Color::line().resolved());
}
