/*
 * Draws a capsule button whose optional symbol and title are centred as one group. Setters store a
 * field and ask for a repaint, a new layout or both, depending on what the field affects. Sizing
 * and painting share symbolWidth(), so the room reserved for the symbol matches the room it takes.
 * paintEvent() works out scale, opacity, colours and the shown title afresh each time, so no
 * pressed or disabled look is stored.
 */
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

void SoftButton::setSymbolColor(std::optional<Color::Adaptive> color)
{
    m_symbolColor = color;
    update();
}

QColor SoftButton::symbolColor() const
{
    // Without a colour of its own the symbol follows the label, and so changes along with
    // prominence.
    return m_symbolColor ? m_symbolColor->resolved() : labelColor();
}

void SoftButton::setSymbolSpacing(double points)
{
    m_symbolSpacing = points;
    updateGeometry();
    update();
}

void SoftButton::setElidesMiddle(bool elides)
{
    m_elidesMiddle = elides;
    // Maximum lets a layout shrink the button from sizeHint() towards minimumSizeHint(); Fixed
    // would hold it at the full title and nothing would be elided.
    setSizePolicy(elides ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QString SoftButton::shownTitle() const
{
    if (!m_elidesMiddle)
        return text();
    // A button 120 wide without a symbol leaves 120 - 26 = 94 for the title. Very narrow widths
    // make this negative, hence the floor of zero below.
    const double room = width() - 2 * horizontalPadding - symbolWidth();
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideMiddle, std::max(0.0, room));
}

void SoftButton::setMinimumWidthHint(int width)
{
    m_minimumWidth = width;
    updateGeometry();
}

double SoftButton::symbolWidth() const
{
    // The spacing counts only when there is a symbol, so a plain title stays centred.
    return m_symbol.isEmpty() ? 0 : SymbolIcon::side(fontSize) + m_symbolSpacing;
}

double SoftButton::labelWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(text()) + symbolWidth();
}

QSize SoftButton::sizeHint() const
{
    const int width = int(std::ceil(labelWidth() + 2 * horizontalPadding));
    return QSize(std::max(width, m_minimumWidth), capsuleHeight);
}

QSize SoftButton::minimumSizeHint() const
{
    if (!m_elidesMiddle)
        return sizeHint();
    // A title shorter than the limit keeps its own width. Without a symbol, a title 30 wide gives
    // a minimum of 56, and one 200 wide gives 64 + 26 = 90.
    const double title = std::min(QFontMetricsF(font()).horizontalAdvance(text()), minimumTitleWidth);
    const int width = int(std::ceil(title + symbolWidth() + 2 * horizontalPadding));
    return QSize(std::min(width, sizeHint().width()), capsuleHeight);
}

double SoftButton::scale() const
{
    // With reduced motion the size stays put and a press shows through opacity() alone.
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
    // Moving the origin to the centre and back makes the scaling shrink evenly from all sides: at
    // 0.97 a button 100 wide spans 1.5 to 98.5.
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);

    // The capsule keeps its height and is centred if the widget is taller: in a height of 40 it
    // starts at 6.
    const QRectF capsule(0, (height() - capsuleHeight) / 2.0, width(), capsuleHeight);
    painter.fillPath(ContinuousRect::capsule(capsule),
                     m_prominent ? Color::ember() : Color::ink().resolved(washOpacity));

    const QColor ink = labelColor();
    const QFontMetricsF metrics(font());
    const QString title = shownTitle();
    double x = width() / 2.0 - (metrics.horizontalAdvance(title) + symbolWidth()) / 2;
    if (!m_symbol.isEmpty()) {
        const double side = SymbolIcon::side(fontSize);
        plat::Symbols::paint(painter, QRectF(x, capsule.center().y() - side / 2, side, side), m_symbol, symbolColor());
        x += side + m_symbolSpacing;
    }
    painter.setPen(ink);
    // drawText() at a point takes the baseline, so the ascent is added to the top of the centred
    // line.
    painter.drawText(QPointF(x, capsule.center().y() - metrics.height() / 2 + metrics.ascent()), title);
}
