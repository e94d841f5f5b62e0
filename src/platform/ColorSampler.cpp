/*
 * Runs one colour pick at a time and reports it through `finish`, whether the point comes from the
 * overlay or from a scripted answer. Each `show` takes a new number, and an answer carrying an
 * older one is dropped.
 */
#include "platform/ColorSampler.h"

#include "platform/ScreenOverlay.h"
#include "platform/Screens.h"
#include "platform/Sim.h"
#include "platform/Timer.h"

namespace plat {

namespace {

std::optional<QColor> colorAt(std::optional<QPointF> point)
{
    if (!point)
        return std::nullopt;
    const QColor color = Screens::shared().colorAt(*point);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

} // namespace

ColorSampler::~ColorSampler()
{
    // Deleted at once, not later, because its callback captures `this`.
    delete m_overlay.data();
}

void ColorSampler::show(Picked picked)
{
    if (m_picked)
        finish(std::nullopt);
    m_picked = std::move(picked);
    const quint64 showing = ++m_showing;
    auto& sim = Sim::instance();
    if (sim.isScripted()) {
        const std::optional<QColor> color = colorAt(sim.colorSampler().take());
        // If a second `show` comes before this job runs, it finds 1 against 2 and does nothing.
        post(this, [this, showing, color] {
            if (showing == m_showing)
                finish(color);
        });
        return;
    }
    m_overlay = ScreenOverlay::pick([this, showing](std::optional<QPointF> point) {
        if (showing != m_showing)
            return;
        m_overlay = nullptr;
        finish(colorAt(point));
    });
}

void ColorSampler::finish(std::optional<QColor> color)
{
    if (m_overlay) {
        m_overlay->deleteLater();
        m_overlay = nullptr;
    }
    // The callback is moved out before it runs, so it can call `show` again without its new
    // callback being cleared.
    if (const Picked picked = std::exchange(m_picked, {}))
        picked(color);
}

} // namespace plat
