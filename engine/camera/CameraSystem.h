#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class CameraRig;
class CameraTrigger;
class Engine;

// Updates every active rig in the camera phase of the frame (scaled frame time), then tests the
// camera trigger volumes against their rig's targets.
class CameraSystem : public EngineSystem {
 public:
  // Adds the system to the engine (once); a rig installs it when created too.
  static CameraSystem& Install(Engine& engine);

  void UpdateCamera() override;

 private:
  // Reused from frame to frame.
  std::vector<CameraRig*> rigs_;
  std::vector<CameraTrigger*> triggers_;
};

}  // namespace engine
