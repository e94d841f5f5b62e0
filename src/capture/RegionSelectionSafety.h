#pragma once

#include "platform/Clock.h"

// When the area selection of a scrolling capture began, on the monotonic clock: the watchdog
// measures the selection's age against it.
struct RegionSelectionSafety {
    double started = plat::Clock::uptime();

    double age() const { return plat::Clock::uptime() - started; }
};
