/*
 * Reads and adjusts the clocks of the current engine, looked up afresh on each call. Times are
 * kept as doubles and narrowed for the float accessors.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& state() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() {
  const auto& t = state();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
// Float spacing grows with the value: past 131072 seconds it is 1/64 s, so long runs should use
// the double.
float Time::time() { return static_cast<float>(timeAsDouble()); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::timeAsDouble() {
  const auto& t = state();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// NaN and infinity become 0; negative values are stored unchanged.
void Time::SetFixedDeltaTime(float seconds) { state().fixedDeltaTime = std::isfinite(seconds) ? seconds : 0.0f; }
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) {
  // The finite test is needed because clamp does not replace NaN. 25 gives 10, -1 gives 0, and
  // infinity gives 0 rather than 10.
  state().timeScale = std::isfinite(scale) ? std::clamp(scale, 0.0f, k_MaxTimeScale) : 0.0f;
}
bool Time::inFixedTimeStep() { return state().inFixedStep; }
std::uint64_t Time::frameCount() { return state().frameCount; }

}  // namespace engine
