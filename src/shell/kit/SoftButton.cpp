#include "shell/kit/SoftButton.h"

#include "platform/Symbols.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Motion.h"
#include "shell/kit/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

SoftButton::SoftButton(const QString& title, Emphasis emphasis, QWidget* parent)
    : QAbstractButton(parent), m_prominent(emphasis == Emphasis::prominent)
{
    setText(title);
    setFont(Fonts::system(fontSize, Fonts::Weight::semibold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    followAppearance(this);
}

void SoftButton::setProminent(bool prominent)
{
    m_prominent = prominent;
    update();
}

void SoftButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void SoftButton::setMinimumWidthHint(int width)
{
    m_minimumWidth = width;
    updateGeometry();
}

double SoftButton::labelWidth() const
{
    double width = QFontMetricsF(font()).horizontalAdvance(text());
    if (!m_symbol.isEmpty())
        width += SymbolIcon::side(fontSize) + symbolSpacing;
    return width;
}

QSize SoftButton::sizeHint() const
{
    const int width = int(std::ceil(labelWidth() + 2 * horizontalPadding));
    return QSize(std::max(width, m_minimumWidth), capsuleHeight);
}

double SoftButton::scale() const
{
    return isEnabled() && isDown() && !Motion::reduced() ? pressedScale : 1.0;
}

double SoftButton::opacity() const
{
    if (!isEnabled())
        return disabledOpacity;
    return isDown() ? pressedOpacity : 1.0;
}

QColor SoftButton::labelColor() const
{
    return m_prominent ? QColor(Qt::white) : Color::ink().resolved();
}

void SoftButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity());
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);

    const QRectF capsule(0, (height() - capsuleHeight) / 2.0, width(), capsuleHeight);
    painter.fillPath(ContinuousRect::capsule(capsule),
                     m_prominent ? Color::ember() : Color::ink().resolved(washOpacity));

    const QColor ink = labelColor();
    double x = width() / 2.0 - labelWidth() / 2;
    if (!m_symbol.isEmpty()) {
        const double side = SymbolIcon::side(fontSize);
        plat::Symbols::paint(painter, QRectF(x, capsule.center().y() - side / 2, side, side), m_symbol, ink);
        x += side + symbolSpacing;
    }
    const QFontMetricsF metrics(font());
    painter.setPen(ink);
    painter.drawText(QPointF(x, capsule.center().y() - metrics.height() / 2 + metrics.ascent()), text());
}
