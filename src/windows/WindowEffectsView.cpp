/*
 * Paints two click-through overlays whose motion is worked out from the clock. Each constructor
 * notes the start time and starts a repeating timer; a tick asks for a repaint, the paint handler
 * turns the elapsed time into a fraction from 0 to 1, and the timer stops once that reaches 1.
 * Stopping the timer hides nothing: the burst is taken down by a delayed job set in `poof`, the
 * progress panel by whoever holds the returned pointer.
 */
#include "windows/WindowEffectsView.h"

#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"
#include "shell/kit/Color.h"
#include "shell/kit/Fonts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Redrawn at the display's pace while something moves.
constexpr double frameSeconds = 1.0 / 60;

// The heads-up material: a dark translucent surface in either appearance.
const QColor hudSurface(28, 28, 30, 224);
const QColor hudText(245, 245, 250);
// The secondary label colour on that surface, at the track's opacity.
const QColor hudTrack(235, 235, 245, int(255 * 0.6 * 0.25));
const QColor particleRed(255, 59, 48);

// Both panels paint only their own shapes, so the widget background has to be off; otherwise the
// area around the particles and the rounded corners would be filled in.
void preparePanel(plat::Panel& panel)
{
    panel.setIgnoresMouseEvents(true);
    panel.setAttribute(Qt::WA_TranslucentBackground);
    panel.setAttribute(Qt::WA_NoSystemBackground);
}

} // namespace

WindowPoofView::WindowPoofView(const QPointF& centre)
    : plat::Panel(plat::Panel::Level::statusBar), m_start(plat::Clock::uptime())
{
    setObjectName(objectNameText);
    preparePanel(*this);
    setFrame(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side));
    // The repaint is requested before the check, so the tick that finds the fraction at 1 still
    // gets its final frame drawn.
    m_frames.start(frameSeconds, plat::Repeat::repeating, [this] {
        update();
        if (progress() >= 1)
            m_frames.stop();
    });
}

double WindowPoofView::progress() const
{
    return std::clamp((plat::Clock::uptime() - m_start) / WindowEffects::poofSeconds, 0.0, 1.0);
}

void WindowPoofView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double p = progress();
    // The top-left corner of a particle at rest in the middle: (72 - 6) / 2 = 33. At full travel a
    // particle covers at most 4 to 68 along either axis, so it is not clipped by the 72-point
    // panel.
    const double origin = (side - particleSide) / 2;
    for (int i = 0; i < particles; ++i) {
        const double angle = i * 2 * std::numbers::pi / particles;
        // The screen's y grows upwards, the widget's downwards.
        const QPointF at(origin + travel * p * std::cos(angle), origin - travel * p * std::sin(angle));
        QColor color = i % 2 == 0 ? QColor(Qt::white) : particleRed;
        color.setAlphaF(float(1 - p));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(at, QSizeF(particleSide, particleSide)), particleSide / 2, particleSide / 2);
    }
}

WindowProgressView::WindowProgressView(const QString& text, const QRectF& screenFrame, const QRectF& visibleFrame)
    : plat::Panel(plat::Panel::Level::statusBar), m_text(text), m_start(plat::Clock::uptime())
{
    setObjectName(objectNameText);
    preparePanel(*this);
    setFrame(QRectF(screenFrame.center().x() - width / 2, visibleFrame.y() + 90, width, height));
    m_frames.start(frameSeconds, plat::Repeat::repeating, [this] {
        update();
        if (filled() >= 1)
            m_frames.stop();
    });
}

double WindowProgressView::filled() const
{
    return std::clamp((plat::Clock::uptime() - m_start) / WindowEffects::progressSeconds, 0.0, 1.0);
}

void WindowProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hudSurface);
    painter.drawRoundedRect(QRectF(0, 0, width, height), cornerRadius, cornerRadius);

    painter.setPen(hudText);
    painter.setFont(Fonts::system(13, Fonts::Weight::medium));
    // The label's box, 18 points high, its bottom 26 points above the panel's bottom edge.
    painter.drawText(QRectF(0, height - 26 - 18, width, 18), Qt::AlignCenter, m_text);

    painter.setPen(Qt::NoPen);
    const QRectF track(18, height - 13 - 4, 154, 4);
    painter.setBrush(hudTrack);
    painter.drawRoundedRect(track, 2, 2);
    // The bar starts one point wide rather than empty and ends at the full track: halfway through,
    // 1 + 153 * 0.5 = 77.5 points.
    const double fill = 1 + (track.width() - 1) * filled();
    painter.setBrush(Color::ember());
    painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(fill, track.height())), 2, 2);
}

namespace WindowEffects {

void poof()
{
    if (plat::Appearance::shared().reduceMotion())
        return;
    auto* panel = new WindowPoofView(plat::Pointer::locationBottomLeft());
    panel->orderFront();
    // Nothing else keeps this pointer, so the job must delete the panel as well as hide it;
    // `deleteLater` puts the destruction off until control is back in the event loop.
    plat::after(poofPanelSeconds, panel, [panel] {
        panel->orderOut();
        panel->deleteLater();
    });
}

std::unique_ptr<Progress> progress(const QString& text)
{
    const auto& screens = plat::Screens::shared().screens();
    if (screens.empty())
        return nullptr;
    // The first screen in the list is taken as the main one. The caller owns the panel and must
    // allow for null, as `WindowGuards::clear` does.
    const plat::Screen& main = screens.front();
    auto panel = std::make_unique<WindowProgressView>(text, main.frame, main.visibleFrame);
    panel->orderFront();
    return panel;
}

} // namespace WindowEffects
