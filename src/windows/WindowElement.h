#pragma once

#include "platform/AXElement.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// One accessibility element of another application's window (a window, a button, the
// application): reads that never fail loudly and writes that are fire-and-forget. Every element
// this type hands out waits at most `timeout` for its application, so one that does not answer
// cannot hold the event tap. Two values are equal when they name the same element.
class WindowElement {
public:
    // The messaging time-out of every element handed out, in seconds.
    static constexpr double timeout = 0.04;

    explicit WindowElement(plat::AXElement raw) : m_raw(std::move(raw)) {}

    // The application with this process id, with the time-out set.
    static WindowElement application(qint64 pid);
    // The element at a point in accessibility coordinates, asked of the whole system; none when
    // the request fails.
    static std::optional<WindowElement> hit(const QPointF& point);
    // The application's focused window, else its main window; none when it has neither.
    static std::optional<WindowElement> front(qint64 pid);

    const plat::AXElement& raw() const { return m_raw; }

    // The attribute as a Boolean; none when unreadable, absent or of another type.
    std::optional<bool> flag(const QString& attribute) const;
    // "AXPosition" and "AXSize" together; none unless both read and the size is not empty.
    std::optional<QRectF> rect() const;
    // Whether a frame can be given: the position is settable and the window is not full screen.
    bool isPlaceable() const;
    // Moves and resizes: size, then position, then size again (an application may refuse a size
    // that does not fit where the window was).
    void apply(const QRectF& frame) const;
    // The attribute as a string; "" when unreadable, absent or of another type.
    QString text(const QString& attribute) const;
    std::optional<WindowElement> child(const QString& attribute) const;
    // The attribute's elements in the application's order; none unless it is a list of elements.
    std::optional<std::vector<WindowElement>> list(const QString& attribute) const;

    bool operator==(const WindowElement& other) const { return m_raw == other.m_raw; }

private:
    static WindowElement limited(plat::AXElement raw);

    plat::AXElement m_raw;
};
