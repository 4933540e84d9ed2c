// The run's clock: the performance counter where there is one, else the millisecond clock.
#pragma once

#include <windows.h>

class SaverClock {
 public:
  void Start();
  double SinceStart();       // seconds since Start
  double SinceLastQuery();   // seconds since the previous call (or Start)

 private:
  double Now() const;
  LONGLONG frequency_ = 0;
  double start_ = 0, last_ = 0;
};
