/*
 * Draws a ring of ticks with a bright one going round. An endless animation advances m_lead, and
 * paintEvent() fades each tick by its distance behind it. The animation starts on show and stops
 * on hide, so a hidden spinner asks for no repaints.
 */
#include "shell/kit/SpinnerView.h"

#include "shell/kit/AppearanceFollower.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

SpinnerView::SpinnerView(QWidget* parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
{
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("In progress"));
    m_turn->setStartValue(0);
    m_turn->setEndValue(ticks);
    m_turn->setDuration(periodMilliseconds);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The end value equals the tick count and wraps to 0, so the loop closes without a jump.
        // Each tick leads for 800 / 8 = 100 ms.
        const int lead = value.toInt() % ticks;
        if (lead != m_lead) {
            m_lead = lead;
            update();
        }
    });
    followAppearance(this);
}

void SpinnerView::setAppearance(std::optional<plat::Appearance::Mode> mode)
{
    m_mode = mode;
    update();
}

void SpinnerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void SpinnerView::hideEvent(QHideEvent* event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}

void SpinnerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The ticks run from radius 3.5 to 7; the round cap adds 0.9, which still fits the half side
    // of 8.
    const double outer = side / 2.0 - 1, inner = outer * 0.5;
    for (int i = 0; i < ticks; ++i) {
        // The lead tick at full strength, the ones behind it fading.
        const int behind = (m_lead - i + ticks) % ticks;
        // The lead gets 1.0, the tick just behind it 0.9, and the last of the eight 0.3.
        const double strength = 1.0 - 0.8 * behind / ticks;
        // The quarter turn back puts tick 0 at the top; with y pointing down, rising angles go
        // clockwise.
        const double angle = 2 * M_PI * i / ticks - M_PI / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QColor tick = m_mode ? Color::soft().resolve(*m_mode) : Color::soft().resolved();
        QPen pen(Color::withOpacity(tick, strength), 1.8, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}
