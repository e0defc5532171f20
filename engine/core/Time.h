#pragma once

#include <cstdint>

namespace engine {

// The running engine's clocks. Inside a physics-step callback, time and deltaTime are the step's.
class Time {
 public:
  static constexpr float k_MaxTimeScale = 10.0f;

  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static float fixedDeltaTime();
  // A step of 0 or less means no physics steps run.
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  // Clamped to 0..10.
  static void SetTimeScale(float scale);
  static bool inFixedTimeStep();
  static std::uint64_t frameCount();
};

}  // namespace engine
