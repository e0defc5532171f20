#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double until = 0.0;
  std::function<bool()> predicate;
};

// The waits a routine can co_await.
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

}  // namespace engine
