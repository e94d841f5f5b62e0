/*
 * Draws a capsule button whose size and look follow from its text, optional symbol and state. The
 * label's measured width feeds both the size hint and the centring in the paint code, so the two
 * stay in step. Setting a symbol asks for a new layout and a repaint, and each paint reads the
 * enabled and held state afresh.
 */
#include "setup/SetupButtonView.h"

#include "platform/Symbols.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Shadow.h"
#include "shell/kit/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

SetupButtonView::SetupButtonView(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setText(title);
    setFont(Fonts::system(fontSize, Fonts::Weight::semibold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SetupButtonView::setTrailingSymbol(const QString& symbol)
{
    m_symbol = symbol;
    // The symbol widens the label, so the layout must ask for the size hint again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

double SetupButtonView::opacity() const
{
    // Disabled is tested first, so it wins over held: 0.5, not 0.75.
    if (!isEnabled())
        return disabledOpacity;
    return isDown() ? pressedOpacity : 1.0;
}

double SetupButtonView::labelWidth() const
{
    double width = QFontMetricsF(font()).horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        width += symbolSpacing + SymbolIcon::side(symbolSize);
    return width;
}

QSize SetupButtonView::sizeHint() const
{
    // Rounded up so a fractional label width isn't cut short: a 100.3 point label gives 134.3, so
    // 135 wide, and 36 + 2 * 6 = 48 high.
    return QSize(int(std::ceil(labelWidth() + 2 * horizontalPadding)) + 2 * shadowRoomX,
                 capsuleHeight + 2 * shadowRoomY);
}

void SetupButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity());
    const QRectF capsule = QRectF(rect()).adjusted(shadowRoomX, shadowRoomY, -shadowRoomX, -shadowRoomY);
    const QPainterPath shape = ContinuousRect::capsule(capsule);
    Shadow::paint(painter, shape, Color::withOpacity(Color::ember(), shadowOpacity), shadowRadius,
                  QPointF(0, shadowDrop));
    QLinearGradient fill(capsule.topLeft(), capsule.bottomLeft());
    fill.setColorAt(0, topColor());
    fill.setColorAt(1, bottomColor());
    painter.fillPath(shape, fill);

    double x = capsule.center().x() - labelWidth() / 2;
    const double middle = capsule.center().y();
    const QFontMetricsF metrics(font());
    painter.setPen(Qt::white);
    // drawText takes the baseline, so the ascent is added to the top of the centred line.
    painter.drawText(QPointF(x, middle - metrics.height() / 2 + metrics.ascent()), text());
    if (!m_symbol.isEmpty()) {
        x += metrics.horizontalAdvance(text()) + symbolSpacing;
        const double side = SymbolIcon::side(symbolSize);
        plat::Symbols::paint(painter, QRectF(x, middle - side / 2, side, side), m_symbol, Qt::white);
    }
}
