#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

// What the notch HUD needs of its window and card: a non-activating panel that draws the message,
// reports hover and button presses, and fades. The HUD model talks only to this, so it stays free
// of widgets; `make()` lives with the panel view.
class IslandSurface {
public:
    virtual ~IslandSurface() = default;

    static std::unique_ptr<IslandSurface> make();

    // Card callbacks: the pointer entered (true) or left (false); the control button was pressed.
    std::function<void(bool)> onHover;
    std::function<void()> onAction;

    virtual void configure(const QString& symbol, const QString& title, const QString& detail, bool stop,
                           bool hasAction) = 0;
    virtual void prepare(bool docked, bool expanded, bool reduceMotion) = 0;
    // Intrinsic one-line widths of the labels, for sizing the panel.
    virtual double titleWidth() const = 0;
    virtual double detailWidth() const = 0;

    virtual bool isVisible() const = 0;
    virtual bool ignoresMouseEvents() const = 0;
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    // Bottom-left screen coordinates.
    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF& frame, bool animated) = 0;
    // Orders the panel front, from transparent unless `immediately`.
    virtual void fadeIn(bool immediately) = 0;
    // Starts the visual fade to transparent; the HUD orders the panel out when it is over.
    virtual void fadeOut() = 0;
    virtual void orderOut() = 0;
    // Stops the pulse of the bars.
    virtual void stopBars() = 0;
};
