#pragma once

#include "platform/sim/SimTools.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

// The person's side of the screen-capture tool's selection and of the colour sampler in the app:
// the simulated displays' pixels laid over the real screens, dimmed. Each call returns the object
// that holds the overlay: `done` is called once, then the overlay closes by itself; deleting the
// object first ends it without a call. Main thread.
namespace plat::ScreenOverlay {

// A drag selects a region (whole points), a click selects the window under it, Esc cancels.
QObject* select(std::function<void(const SimTools::Selection& selection)> done);
// A crosshair: a click gives its point (global top-left points), Esc none.
QObject* pick(std::function<void(std::optional<QPointF> point)> done);

// The overlay's windows, one per display.
inline const QString overlayName = QStringLiteral("screenOverlay");

} // namespace plat::ScreenOverlay
