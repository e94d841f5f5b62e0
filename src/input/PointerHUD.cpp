/*
 * Keeps a text, an optional level and a frame, and signals each change. The frame is fixed when
 * show() first makes it visible, and every further show() restarts the delay before hide().
 */
#include "input/PointerHUD.h"

#include "platform/Screens.h"

#include <QPointer>

#include <cmath>

void PointerHUD::show(const QString& title, std::optional<float> value)
{
    const auto& screens = plat::Screens::shared().screens();
    if (screens.empty())
        return;
    if (!m_shown) {
        const plat::Screen& main = plat::Screens::shared().main();
        const double left = main.frame.center().x() - width / 2;
        // Bottom-left coordinates: a frame's y is its bottom edge.
        m_frame = QRectF(left, main.visibleFrame.y() + bottomMargin, width, height);
        m_shown = true;
    }
    if (value) {
        m_value = *value;
        // A value of 0.456 reads as 46%.
        m_text = title + QStringLiteral("  %1%").arg(std::lround(double(*value) * 100));
    } else {
        m_value.reset();
        m_text = title;
    }
    Q_EMIT displayChanged();

    m_dismiss.cancel();
    m_dismiss = plat::after(dismissDelay, this, [this] { hide(); });
}

void PointerHUD::hide()
{
    m_dismiss.cancel();
    m_dismiss = {};
    // Already hidden: there is no change to signal.
    if (!m_shown)
        return;
    m_shown = false;
    m_value.reset();
    m_text.clear();
    Q_EMIT displayChanged();
}
