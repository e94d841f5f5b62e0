/*
 * Wraps accessibility requests to other applications so that a failed read comes back as an empty
 * optional or an empty string. Elements found here pass through `limited`, so a caller can go from
 * an application to its window and on to an attribute with the time-out set at each step. The
 * class keeps no copy of what it reads; a later call asks again.
 */
#include "windows/WindowElement.h"

#include <QSizeF>

#include <cmath>

namespace {

const QString positionAttribute = QStringLiteral("AXPosition");
const QString sizeAttribute = QStringLiteral("AXSize");

} // namespace

// Sets the time-out before wrapping. The public constructor does not, so code that wraps a raw
// element itself gets whatever time-out that element already has.
WindowElement WindowElement::limited(plat::AXElement raw)
{
    raw.setMessagingTimeout(timeout);
    return WindowElement(std::move(raw));
}

WindowElement WindowElement::application(qint64 pid)
{
    return limited(plat::AX::application(pid));
}

std::optional<WindowElement> WindowElement::front(qint64 pid)
{
    const WindowElement element = application(pid);
    // The time-out applies to each request, so an application that does not answer can cost two of
    // them here, about 0.08 seconds.
    if (auto focused = element.child(QStringLiteral("AXFocusedWindow")))
        return focused;
    return element.child(QStringLiteral("AXMainWindow"));
}

bool WindowElement::isPlaceable() const
{
    bool settable = false;
    if (m_raw.isSettable(QStringLiteral("AXPosition"), settable) != plat::AX::success || !settable)
        return false;
    // An unreadable attribute compares unequal to true, so a window that does not report full
    // screen counts as placeable.
    return flag(QStringLiteral("AXFullScreen")) != true;
}

std::optional<WindowElement> WindowElement::hit(const QPointF& point)
{
    plat::AXElement system = plat::AX::systemWide();
    system.setMessagingTimeout(timeout);
    plat::AXElement found;
    const int status = system.elementAt(float(point.x()), float(point.y()), found);
    // Back to the system's default, so other callers of the system-wide element are not cut short.
    system.setMessagingTimeout(0);
    if (status != plat::AX::success)
        return std::nullopt;
    return limited(found);
}

std::optional<bool> WindowElement::flag(const QString& attribute) const
{
    return m_raw.boolean(attribute);
}

std::optional<QRectF> WindowElement::rect() const
{
    const auto position = m_raw.point(positionAttribute);
    if (!position)
        return std::nullopt;
    const auto size = m_raw.size(sizeAttribute);
    // Written as "not greater than zero" so that a NaN size is refused along with zero and
    // negative ones.
    if (!size || !(size->width() > 0) || !(size->height() > 0))
        return std::nullopt;
    return QRectF(*position, *size);
}

void WindowElement::apply(const QRectF& frame) const
{
    // A value that cannot be expressed is not sent: nothing at all without a size.
    if (!std::isfinite(frame.width()) || !std::isfinite(frame.height()))
        return;
    const QSizeF size = frame.size();
    m_raw.set(sizeAttribute, size);
    // With a usable size but a position that is not finite, the window is still resized, just not
    // moved.
    if (std::isfinite(frame.x()) && std::isfinite(frame.y()))
        m_raw.set(positionAttribute, frame.topLeft());
    m_raw.set(sizeAttribute, size);
}

QString WindowElement::text(const QString& attribute) const
{
    return m_raw.string(attribute).value_or(QString());
}

std::optional<WindowElement> WindowElement::child(const QString& attribute) const
{
    const auto element = m_raw.element(attribute);
    if (!element)
        return std::nullopt;
    return limited(*element);
}

std::optional<std::vector<WindowElement>> WindowElement::list(const QString& attribute) const
{
    const auto elements = m_raw.elements(attribute);
    if (!elements)
        return std::nullopt;
    // A list with no elements gives an empty vector, not none. `WindowGuards::observeClose` relies
    // on this to tell "no windows left" from "could not be read".
    std::vector<WindowElement> result;
    result.reserve(elements->size());
    for (const plat::AXElement& element : *elements)
        result.push_back(limited(element));
    return result;
}
