#pragma once

// Counts what code does that a real-time audio thread must not: heap allocations (operator new,
// malloc, calloc, realloc) and lock acquisitions (pthread mutexes and read-write locks), made on
// the calling thread while watching.
namespace bench::RealTimeWatch {

void start();
void stop();
long allocations();
long locks();

} // namespace bench::RealTimeWatch
