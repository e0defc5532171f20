#pragma once

#include "engine/camera/CameraRigExtension.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraWindow;
}
class Character;

// Narrows the camera's vertical dead zone while the hero stands or hangs on its hook, so the
// camera settles on it; in the air the window opens again at once.
class CameraGroundedBehaviour : public engine::CameraRigExtension {
 public:
  engine::Ref<Character> target;
  float groundedRate = 1.0f;
  float cameraWindowHeight = 0.0f;
  engine::Ref<engine::CameraWindow> cameraWindow;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;

  // The window height after one frame: toward 0 by a share of what is left while settled,
  // the authored height otherwise.
  static float NextHeight(float current, float authored, bool settled, float deltaTime, float rate);

 private:
  bool isSettled() const;
};
