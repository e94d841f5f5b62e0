/*
 * Fades a hover look in and out over a tile's content. Enter and leave events only set the hovered
 * state in m_state; its signal calls hoverChanged(), which moves m_amount towards 0 or 1, and the
 * overlay reads that amount back when it paints. The overlay is a sibling of the content and must
 * stay above it, so it is raised when the content or the size changes.
 */
#include "shell/kit/TileButton.h"

#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ContinuousRect.h"
#include "shell/kit/Motion.h"

#include <QEnterEvent>
#include <QPainter>
#include <QVariantAnimation>

// Drawn above the content, never taking clicks.
class TileButton::Overlay : public QWidget {
public:
    explicit Overlay(TileButton* tile) : QWidget(tile), m_tile(tile)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        followAppearance(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double amount = m_tile->hoverAmount();
        if (amount <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const double radius = m_tile->cornerRadius();
        painter.fillPath(ContinuousRect::path(box, radius), Color::ink().resolved(washOpacity * amount));
        if (!m_tile->isCompact()) {
            QPen pen(Color::withOpacity(Color::ember(), strokeOpacity * amount), 1, Qt::SolidLine, Qt::FlatCap,
                     Qt::MiterJoin);
            painter.strokePath(ContinuousRect::strokeBorder(box, radius, 1), pen);
        }
    }

private:
    TileButton* m_tile;
};

TileButton::TileButton(Size size, QWidget* parent)
    : ContentButton(parent), m_compact(size == Size::compact), m_overlay(new Overlay(this)),
      m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    m_fade->setDuration(hoverMilliseconds);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_amount = value.toDouble();
        m_overlay->update();
    });
    connect(&m_state, &MotionState::hoveredChanged, this, &TileButton::hoverChanged);
}

void TileButton::hoverChanged(bool hovered)
{
    const double target = hovered ? 1.0 : 0.0;
    // Stopped first, as a fade still running would overwrite the amount set at once under reduced
    // motion.
    m_fade->stop();
    if (Motion::reduced()) {
        m_amount = target;
        m_overlay->update();
        return;
    }
    // Starting from the amount now shown avoids a jump: a pointer that leaves at 0.4 fades from
    // 0.4 to 0, still over the full 120 ms.
    m_fade->setStartValue(m_amount);
    m_fade->setEndValue(target);
    m_fade->start();
}

void TileButton::enterEvent(QEnterEvent* event)
{
    m_state.setHovered(true);
    ContentButton::enterEvent(event);
}

void TileButton::leaveEvent(QEvent* event)
{
    m_state.setHovered(false);
    ContentButton::leaveEvent(event);
}

void TileButton::contentChanged()
{
    // Child widgets added later stack above earlier ones, so new content could otherwise cover the
    // overlay.
    m_overlay->raise();
}

void TileButton::resizeEvent(QResizeEvent* event)
{
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    ContentButton::resizeEvent(event);
}
