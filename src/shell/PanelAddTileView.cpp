/*
 * Draws a full-size tile by hand: a faint fill, a dashed border, and a plus sign with the button's
 * text centred as one group. Clicks and keyboard handling come from QAbstractButton, so only the
 * size and the painting are defined here.
 */
#include "shell/PanelAddTileView.h"

#include "platform/Symbols.h"
#include "shell/PanelSurface.h"
#include "shell/QuickPanel.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"

#include <QPainter>

PanelAddTileView::PanelAddTileView(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(objectName);
    setText(title);
    setAccessibleName(title);
    setFixedHeight(int(QuickPanel::tileHeight));
    setCursor(Qt::PointingHandCursor);
}

QSize PanelAddTileView::sizeHint() const
{
    return QSize(160, int(QuickPanel::tileHeight));
}

void PanelAddTileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.fillPath(ContinuousRect::path(area, PanelSurface::radius), Color::ink().resolved(0.035));
    QPen pen(Color::ink().resolved(0.19), 1);
    // Qt measures dashes in pen widths; with a pen of 1 that is 4 drawn and 3 left open.
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.drawPath(ContinuousRect::strokeBorder(area, PanelSurface::radius, 1));

    const QFont font = Fonts::system(12, Fonts::Weight::semibold);
    const QColor ink = Color::ink().resolved(0.76);
    const QFontMetricsF metrics(font);
    const double glyph = 12;
    const double width = glyph + 5 + metrics.horizontalAdvance(text());
    // Centres symbol, gap and text together. In a tile 160 wide with a text of 63, width is 12 + 5
    // + 63 = 80, so the symbol starts at 40 and the text at 57.
    const double x = (area.width() - width) / 2;
    plat::Symbols::paint(painter, QRectF(x, area.center().y() - glyph / 2, glyph, glyph), QStringLiteral("plus"), ink);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x + glyph + 5, 0, width, area.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
