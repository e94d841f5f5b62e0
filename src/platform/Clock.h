#pragma once

#include <QDateTime>

namespace plat {

// The one source of "now". Real time in the app; in tests a virtual clock that only moves when
// `advance` is called, firing every timer and posted job that falls due on the way.
class Clock {
public:
    // Wall-clock time (dates shown, stored, compared with file times).
    static QDateTime now();
    // Monotonic seconds; every elapsed-time check uses this, never the wall clock.
    static double uptime();

    // Test side.
    // Switches to virtual time starting at the current real wall time; drops everything scheduled.
    static void useVirtual();
    static void useReal();
    static bool isVirtual();
    // Moves virtual time forward by `seconds`, firing due timers in (deadline, scheduling) order on
    // this thread and draining posted work after each. `advance(0)` runs what is due now.
    static void advance(double seconds);
    // Jumps the wall clock (a date change) without moving uptime or firing anything.
    static void setWall(const QDateTime& wall);
    // How many timers and posted jobs are waiting on the virtual clock.
    static int pendingCount();
};

} // namespace plat
