#pragma once

namespace testsupport {

// Lets background work finish and hands its results to the main thread: waits for the thread
// pool, delivers queued events and runs what is due now on the virtual clock. Moves no time.
void settle();

} // namespace testsupport
