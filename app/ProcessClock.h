#pragma once

// Seconds since the process began, counted from its launch (the kernel's start time), so the
// loading of the shared libraries before main is part of it.
class ProcessClock {
 public:
  static double SecondsSinceStart();
};
