#pragma once

#include <QPointF>
#include <QtGlobal>

// The mouse pointer, as the Mac's display services handle it.
namespace plat::Pointer {

// Errors of the display services, with the Mac's values.
inline constexpr int success = 0;
inline constexpr int failure = 1000;
inline constexpr int illegalArgument = 1001;

// Where the pointer is: top-left origin from the main screen (event coordinates)…
QPointF location();
// …and in the screens' bottom-left coordinates.
QPointF locationBottomLeft();

// Moves the pointer to a top-left point without producing a mouse event.
int warp(const QPointF& topLeft);

// Hides or shows the cursor on a display. Hides nest: the cursor shows again once every hide was
// matched by a show.
int hide(quint32 displayId);
int show(quint32 displayId);

} // namespace plat::Pointer
