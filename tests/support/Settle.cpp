#include "support/Settle.h"

#include "platform/Clock.h"
#include "platform/Privacy.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace testsupport {

void settle()
{
    // Results can chain (a worker's answer schedules more work), so go round a few times.
    for (int round = 0; round < 5; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        plat::Privacy::waitForChecks();
        QCoreApplication::processEvents();
        plat::Clock::advance(0);
    }
}

} // namespace testsupport
