/*
 * Gives times in seconds from the performance counter or, failing that, timeGetTime; Start must
 * run first to pick the source and set both reference times.
 */
#include "saver_clock.h"

#include <mmsystem.h>

void SaverClock::Start() {
  LARGE_INTEGER f;
  // Zero sends Now to timeGetTime.
  frequency_ = QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? f.QuadPart : 0;
  start_ = last_ = Now();
}

double SaverClock::Now() const {
  if (frequency_) {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(frequency_);
  }
  return timeGetTime() * 0.001;
}

double SaverClock::SinceStart() { return Now() - start_; }

double SaverClock::SinceLastQuery() {
  const double now = Now();
  const double elapsed = now - last_;
  last_ = now;
  return elapsed;
}
