/*
 * Measures and paints a label of up to three parts in a row. contentWidth and contentHeight give
 * its natural size; sizeHint pads and rounds that up, and paintEvent uses it to centre the label
 * and its fill. A change to how the parts are drawn must therefore be made in the measuring too.
 * The setters store their values and then ask for a new layout, a repaint or both.
 */
#include "shell/kit/PlainButton.h"

#include "platform/Symbols.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/SymbolIcon.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PlainButton::PlainButton(QWidget* parent) : QAbstractButton(parent), m_color(Color::ink())
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followAppearance(this);
}

void PlainButton::setSymbol(const QString& symbol, double points)
{
    m_symbol = symbol;
    m_symbolPoints = points;
    updateGeometry();
    update();
}

void PlainButton::setTrailingSymbol(const QString& symbol, double points)
{
    m_trailing = symbol;
    m_trailingPoints = points;
    updateGeometry();
    update();
}

void PlainButton::setLabelFont(const QFont& labelFont)
{
    setFont(labelFont);
    updateGeometry();
}

void PlainButton::setColor(const Color::Adaptive& color, double opacity)
{
    m_color = color;
    m_opacity = opacity;
    update();
}

void PlainButton::setFill(std::optional<Color::Adaptive> fill, double opacity, double radius)
{
    m_fill = fill;
    m_fillOpacity = opacity;
    m_fillRadius = radius;
    update();
}

void PlainButton::setFrame(const QSize& frame)
{
    // A default QSize is invalid and clears the frame; a size of 0 by 0 is valid and is kept.
    m_frame = frame.isValid() ? std::optional<QSize>(frame) : std::nullopt;
    updateGeometry();
}

void PlainButton::setFadesWhenDisabled(bool fades)
{
    m_fades = fades;
    update();
}

double PlainButton::contentWidth() const
{
    double width = 0;
    int parts = 0;
    if (!m_symbol.isEmpty()) {
        width += SymbolIcon::side(m_symbolPoints);
        ++parts;
    }
    if (!text().isEmpty()) {
        width += QFontMetricsF(font()).horizontalAdvance(text());
        ++parts;
    }
    if (!m_trailing.isEmpty()) {
        width += SymbolIcon::side(m_trailingPoints);
        ++parts;
    }
    // Spacing falls only between parts: a symbol 14 wide, a text 40 wide and spacing 4 make 58.
    // The max keeps an empty label at 0 instead of minus one spacing.
    return width + std::max(0, parts - 1) * m_spacing;
}

double PlainButton::contentHeight() const
{
    // Without a text no line height is counted, so the symbols alone set the height.
    double height = text().isEmpty() ? 0 : QFontMetricsF(font()).height();
    if (!m_symbol.isEmpty())
        height = std::max(height, SymbolIcon::side(m_symbolPoints));
    if (!m_trailing.isEmpty())
        height = std::max(height, SymbolIcon::side(m_trailingPoints));
    return height;
}

QSize PlainButton::sizeHint() const
{
    // The frame replaces both content and padding, so a longer label does not widen the button.
    if (m_frame)
        return *m_frame;
    return QSize(int(std::ceil(contentWidth() + m_padding.left() + m_padding.right())),
                 int(std::ceil(contentHeight() + m_padding.top() + m_padding.bottom())));
}

void PlainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The disabled fade comes before the pressed one, and the opacity holds for everything painted
    // after it, fill included.
    if (m_fades && !isEnabled())
        painter.setOpacity(disabledOpacity);
    else if (isDown())
        painter.setOpacity(pressedOpacity);
    if (m_fill) {
        // The fill wraps the padded label, not the whole widget: content 20 wide with padding 6 on
        // each side, in a frame 40 wide, gives a fill 32 wide that starts at 4.
        const QSizeF box(contentWidth() + m_padding.left() + m_padding.right(),
                         contentHeight() + m_padding.top() + m_padding.bottom());
        const QRectF fillRect(width() / 2.0 - box.width() / 2, height() / 2.0 - box.height() / 2, box.width(),
                              box.height());
        painter.fillPath(ContinuousRect::path(fillRect, m_fillRadius), m_fill->resolved(m_fillOpacity));
    }
    const QColor ink = color();
    // x starts at the left end of the centred label, and each part drawn moves it past itself and
    // one spacing. Uneven padding does not shift the label, as only the content width counts here.
    double x = width() / 2.0 - contentWidth() / 2;
    const double middle = height() / 2.0;
    auto drawSymbol = [&](const QString& name, double points) {
        const double side = SymbolIcon::side(points);
        plat::Symbols::paint(painter, QRectF(x, middle - side / 2, side, side), name, ink);
        x += side + m_spacing;
    };
    if (!m_symbol.isEmpty())
        drawSymbol(m_symbol, m_symbolPoints);
    if (!text().isEmpty()) {
        const QFontMetricsF metrics(font());
        painter.setPen(ink);
        // The painter starts out with the widget's font, so these metrics match the text drawn.
        painter.drawText(QPointF(x, middle - metrics.height() / 2 + metrics.ascent()), text());
        x += metrics.horizontalAdvance(text()) + m_spacing;
    }
    if (!m_trailing.isEmpty())
        drawSymbol(m_trailing, m_trailingPoints);
}
