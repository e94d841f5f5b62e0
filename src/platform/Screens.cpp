/*
 * Looks up the simulated displays, asking Sim anew on each call, and composes or samples their
 * pixels. Screen frames count from the bottom left, while `capture` and `colorAt` take top-left
 * points and therefore flip each frame before comparing. The flip rests on the height of the main
 * screen, which is the first in the list.
 */
#include "platform/Screens.h"

#include "platform/Pointer.h"
#include "platform/Sim.h"

#include <QPainter>

#include <cmath>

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
    // Gives callers a valid reference even without displays; its empty frame makes `flipped` work
    // with a height of 0.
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
        // The right and top edges are excluded, so a point on the border of two adjacent displays
        // belongs to one: x = 1440 lies on the display that starts there, not on the one that ends
        // there.
        if (point.x() >= f.left() && point.x() < f.right() && point.y() >= f.top() && point.y() < f.bottom())
            return screen;
    }
    return std::nullopt;
}

std::optional<Screen> Screens::withPointer() const
{
    return containing(Pointer::locationBottomLeft());
}

QImage Screens::pixels(quint32 displayId) const
{
    return Sim::instance().screens().pixels(displayId);
}

QImage Screens::capture(const QRectF& rect) const
{
    double scale = main().scale;
    for (const Screen& screen : screens())
        if (flipped(screen.frame).contains(rect.topLeft()))
            scale = screen.scale;
    // A part of a pixel gets a whole one: 10.25 points at scale 2 are 20.5, so 21 pixels. An empty
    // rectangle gives a null image, which cannot be painted on.
    QImage image(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Screen& screen : screens()) {
        const QRectF display = flipped(screen.frame);
        const QRectF part = display & rect;
        if (part.isEmpty())
            continue;
        // The source is measured at the display's own scale, the target at that of the image. A
        // part 100 points wide on a display of scale 1 fills 200 pixels of an image of scale 2.
        const QRectF source((part.topLeft() - display.topLeft()) * screen.scale, part.size() * screen.scale);
        const QRectF target((part.topLeft() - rect.topLeft()) * scale, part.size() * scale);
        painter.drawImage(target, pixels(screen.displayId), source);
    }
    return image;
}

QColor Screens::colorAt(const QPointF& point) const
{
    for (const Screen& screen : screens()) {
        const QRectF display = flipped(screen.frame);
        if (point.x() < display.left() || point.x() >= display.right() || point.y() < display.top() ||
            point.y() >= display.bottom())
            continue;
        const QImage image = pixels(screen.displayId);
        // Rounded down to the pixel that holds the point: 10.6 points from the edge at scale 2 are
        // 21.2, so pixel 21.
        const QPoint pixel(int(std::floor((point.x() - display.left()) * screen.scale)),
                           int(std::floor((point.y() - display.top()) * screen.scale)));
        // Also catches a null image, whose rectangle is empty.
        if (!image.rect().contains(pixel))
            return {};
        return image.pixelColor(pixel);
    }
    return {};
}

QRectF Screens::flipped(const QRectF& rect)
{
    const double height = shared().main().frame.height();
    // With a main height of 900, a rectangle at y = 100 and 200 high moves to 600, and flipping it
    // again gives 100.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

QPointF Screens::flipped(const QPointF& point)
{
    const double height = shared().main().frame.height();
    return QPointF(point.x(), height - point.y());
}

} // namespace plat
