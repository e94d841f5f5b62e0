/*
 * Draws one theme as a gradient disc inside a ring and applies that theme on a click. The view
 * stores just the theme's index; the colours and the ringed state are looked up at each paint. A
 * click therefore does not move the ring itself: styleChanged makes each swatch repaint and
 * compare its index with the current style.
 */
#include "capture/StudioSwatchView.h"

#include "capture/CreativeKit.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/SoftButton.h"

#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QPainter>

StudioSwatchView::StudioSwatchView(const ScreenshotStudioPage& page, int theme, QWidget* parent)
    : QAbstractButton(parent), m_page(page), m_theme(theme)
{
    // The index must be valid in PixelStyle::themes, as it is looked up here and again at each
    // paint.
    const QString name = PixelStyle::themes.at(size_t(theme)).name;
    setObjectName(QStringLiteral("studioSwatch") + name);
    setToolTip(name);
    setAccessibleName(name);
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    followAppearance(this);
    connect(this, &QAbstractButton::clicked, this, [this] { m_page.useTheme(m_theme); });
    connect(page.kit, &CreativeKit::styleChanged, this, qOverload<>(&QWidget::update));
}

bool StudioSwatchView::isRinged() const
{
    return m_page.kit->style().theme == m_theme;
}

void StudioSwatchView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Being disabled outranks being pressed, and the opacity applies to the disc and the ring
    // alike.
    if (!isEnabled())
        painter.setOpacity(SoftButton::disabledOpacity);
    else if (isDown())
        painter.setOpacity(SoftButton::pressedOpacity);
    const PixelStyle::Theme& colors = PixelStyle::themes.at(size_t(m_theme));
    // With a side of 30 and a circle of 24 the padding is 3.
    const double pad = (side - circle) / 2.0;
    const QRectF disc(pad, pad, circle, circle);
    QLinearGradient gradient(disc.topLeft(), disc.bottomRight());
    gradient.setColorAt(0, colors.start);
    gradient.setColorAt(1, colors.end);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(disc);
    // The pen is centred on its path, so an inset of 0.75 keeps the 1.5 wide ring within the
    // widget and leaves 1.5 between it and the disc.
    const double half = ringWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(isRinged() ? Color::ember() : Color::line().resolved(), ringWidth));
    painter.drawEllipse(QRectF(rect()).adjusted(half, half, -half, -half));
}

void StudioSwatchView::contextMenuEvent(QContextMenuEvent* event)
{
    plat::MenuPresenter::popUp(m_page.swatchMenu(m_theme), event->globalPos());
}
