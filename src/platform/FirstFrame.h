#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace plat {

// For start-up measurements: once the window named `windowName` (its object name) has drawn its
// first frame, prints the monotonic clock's reading in nanoseconds on its own line and ends the
// process at once. Used when QUORVANTELIS_EXIT_AT_FIRST_FRAME is set, and by the bare window the
// start-up benchmark compares with.
void exitAtFirstFrame(const QString& windowName);

// Runs `then` on the main thread once `window` has drawn its first frame, on the turn after it,
// so that the frame is not held by what `then` starts. Never runs if the window goes first.
void afterFirstFrame(QWidget& window, std::function<void()> then);

} // namespace plat
