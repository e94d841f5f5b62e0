#pragma once

#include "platform/Screens.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

class QObject;
class ShelfKit;

// What the shelf model needs of its floating panel: a non-activating window that shows the shelf,
// is placed by its top-left corner and comes to the front without activating the application. The
// model talks only to this, so it stays free of widgets; `make()` lives with the panel's view.
class ShelfWindow {
public:
    virtual ~ShelfWindow() = default;

    static constexpr QSizeF contentSize{380, 430};
    static constexpr QSizeF minimumSize{354, 302};
    // From the visible frame's right edge and top to the panel's top-left corner.
    static constexpr double rightInset = 404;
    static constexpr double topInset = 32;

    // A new panel on the model, not yet shown, closed and deleted when the model stops.
    static ShelfWindow* make(ShelfKit& kit);

    // Where a new panel's top-left corner goes, in bottom-left screen coordinates: near the top
    // right of the first screen holding the pointer, else of the main screen; none without screens.
    static std::optional<QPointF> topLeft(const std::vector<plat::Screen>& screens, const QPointF& pointer);

    virtual QObject* object() = 0;
    virtual void setTopLeft(const QPointF& bottomLeftPoint) = 0;
    // Shows it above other windows, leaving the active application active.
    virtual void orderFrontRegardless() = 0;
};
