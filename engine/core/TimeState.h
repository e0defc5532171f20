#pragma once

#include <cstdint>

namespace engine {

// The clocks of one engine instance; Time reads them.
struct TimeState {
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  double fixedTime = 0.0;          // scaled clock of the physics steps
  float deltaTime = 0.0f;          // scaled frame time
  float unscaledDeltaTime = 0.0f;  // real frame time
  float fixedDeltaTime = 0.02f;    // length of one physics step (scaled seconds)
  float timeScale = 1.0f;
  bool inFixedStep = false;
  std::uint64_t frameCount = 0;
  double accumulator = 0.0;
};

}  // namespace engine
