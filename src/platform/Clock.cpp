/*
 * Forwards every clock call to the one `Scheduler` instance, which holds the state, so the time
 * read here and the timers fired by `advance` follow the same clock, real or virtual.
 */
#include "platform/Clock.h"

#include "platform/Scheduler.h"

namespace plat {

using detail::Scheduler;

QDateTime Clock::now()
{
    return Scheduler::instance().now();
}
double Clock::uptime()
{
    return Scheduler::instance().uptime();
}
void Clock::useVirtual()
{
    Scheduler::instance().useVirtual();
}
void Clock::useReal()
{
    Scheduler::instance().useReal();
}
bool Clock::isVirtual()
{
    return Scheduler::instance().isVirtual();
}
void Clock::advance(double seconds)
{
    Scheduler::instance().advance(seconds);
}
void Clock::setWall(const QDateTime& wall)
{
    Scheduler::instance().setWall(wall);
}
int Clock::pendingCount()
{
    return Scheduler::instance().pendingCount();
}

} // namespace plat
