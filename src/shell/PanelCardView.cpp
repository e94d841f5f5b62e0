/*
 * Paints the shared card surface without an accent, over the widget's full area.
 */
#include "shell/PanelCardView.h"

#include "shell/PanelSurface.h"

#include <QPainter>

void PanelCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PanelSurface::paint(painter, QRectF(rect()));
}
