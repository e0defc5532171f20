#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/UpdateMode.h"

namespace engine {

class Engine;
class Tween;

// Joins the tweens to the frame: scaled and unscaled tweens advance after the late updates;
// manual ones only when the game manager calls ManualUpdate from its physics step.
class TweenSystem : public EngineSystem {
 public:
  // Adds the system to the engine (once). Tweens::... installs it on first use too.
  static TweenSystem& Install(Engine& engine);
  // The running engine's system.
  static TweenSystem& Current();

  void UpdateTweens() override;
  void ManualUpdate(float scaledDt, float unscaledDt);

  // Takes a new tween into the list; a running tween writing the same property of the same
  // target is killed first.
  TweenHandle Add(std::shared_ptr<Tween> tween);
  int KillTarget(const void* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const void* target) const;
  int ActiveCount() const;
  std::uint32_t NextSeed() { return ++seed_; }

 private:
  void advance(bool manual, float scaledDt, float unscaledDt);
  void sweep();

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::uint32_t seed_ = 0;
};

}  // namespace engine
