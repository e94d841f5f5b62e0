#include "platform/Screens.h"

#include "platform/Sim.h"

namespace plat {

Screens& Screens::shared()
{
    static Screens screens;
    return screens;
}

const std::vector<Screen>& Screens::screens() const
{
    return Sim::instance().screens().screens();
}

const Screen& Screens::main() const
{
    static const Screen none;
    const auto& all = screens();
    return all.empty() ? none : all.front();
}

std::optional<Screen> Screens::withId(quint32 displayId) const
{
    for (const Screen& screen : screens())
        if (screen.displayId == displayId)
            return screen;
    return std::nullopt;
}

std::optional<Screen> Screens::containing(const QPointF& point) const
{
    for (const Screen& screen : screens()) {
        const QRectF& f = screen.frame;
        if (point.x() >= f.left() && point.x() < f.right() && point.y() >= f.top() && point.y() < f.bottom())
            return screen;
    }
    return std::nullopt;
}

QRectF Screens::flipped(const QRectF& rect)
{
    const double height = shared().main().frame.height();
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

QPointF Screens::flipped(const QPointF& point)
{
    const double height = shared().main().frame.height();
    return QPointF(point.x(), height - point.y());
}

} // namespace plat
