#pragma once

#include <QString>

namespace plat {

// For start-up measurements: once the window named `windowName` (its object name) has drawn its
// first frame, prints the monotonic clock's reading in nanoseconds on its own line and ends the
// process at once. Used when QUORVANTELIS_EXIT_AT_FIRST_FRAME is set, and by the bare window the
// start-up benchmark compares with.
void exitAtFirstFrame(const QString& windowName);

} // namespace plat
