/*
 * Paints the card in layers: the fill, the accent wash over it if an accent is given, then the
 * border. The painter's state is saved and restored, so callers can go on drawing with their own
 * pen and brush.
 */
#include "shell/PanelSurface.h"

#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"

#include <QPainter>

void PanelSurface::paint(QPainter& painter, const QRectF& rect, std::optional<QColor> accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ContinuousRect::path(rect, radius);
    painter.fillPath(shape, Color::card().resolved(fillOpacity));
    if (accent)
        painter.fillPath(shape, Color::withOpacity(*accent, accentOpacity));
    // An accent replaces the neutral border colour, whereas its wash only adds to the fill.
    const QColor border =
        accent ? Color::withOpacity(*accent, accentBorderOpacity) : Color::ink().resolved(borderOpacity);
    painter.setPen(QPen(border, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ContinuousRect::strokeBorder(rect, radius, 1));
    painter.restore();
}
