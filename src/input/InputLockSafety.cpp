/*
 * Works out an input lock's countdown from the monotonic clock, and the place and text of its
 * card.
 */
#include "input/InputLockSafety.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

int InputLockSafety::elapsed() const
{
    return int(std::floor(plat::Clock::uptime() - started));
}

QString InputLockSafety::remaining() const
{
    // Clamped because the elapsed time can pass the length. After 75 seconds 45 are left, shown as
    // "0:45".
    const int left = std::max(0, length - elapsed());
    return QString::asprintf("%d:%02d", left / 60, left % 60);
}

QRectF InputLockSafety::cardRect(const QRectF& visible)
{
    const double width = std::min(visible.width() - cardMargin, cardMaxWidth);
    // Bottom-left coordinates: the visible frame's maximum y is its top edge.
    const double top = visible.y() + visible.height();
    // The y given is the card's bottom edge: with the visible top at 875, the card spans 759 to
    // 855, 20 below the top.
    return QRectF(visible.center().x() - width / 2, top - cardDrop, width, cardHeight);
}

QString InputLockSafety::statusLine(const QString& title, const QString& remaining)
{
    return title + QStringLiteral("  ·  Input paused  ·  ") + remaining;
}
