#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/ShakePreset.h"
#include "engine/math/Vector2.h"

namespace engine {

// Shakes by preset name ("SmallShake", "Quake" exist unless a scene replaces the list). While the
// component is disabled no shake starts, and switching it off stops the running ones.
class CameraShake : public CameraRigExtension {
 public:
  std::vector<ShakePreset> shakePresets = DefaultPresets();

  static std::vector<ShakePreset> DefaultPresets();

  void Fields(FieldIO& io) override;
  void OnDisable() override;
  void OnReset() override;

  // False (and a warning naming it) for an unknown preset; false while disabled.
  bool Shake(std::string_view presetName);
  bool Shake(const ShakePreset& preset);
  void StopShaking();
  bool isShaking() const { return !running_.empty(); }

  // The offset to add to the camera this update.
  Vector2 Step(float deltaTime);

 private:
  struct Running {
    ShakePreset preset;
    float elapsed = 0.0f;
    float sinceChange = 0.0f;
    Vector2 goal{};
    Vector2 current{};
  };
  Vector2 randomDirection();

  std::vector<Running> running_;
  std::minstd_rand random_{12345u};
};

}  // namespace engine
