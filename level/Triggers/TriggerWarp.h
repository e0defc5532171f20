#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "level/Triggers/WarpDoor.h"

namespace engine {
class CameraRigExtension;
class CameraRooms;
class GameObject;
}  // namespace engine
class TriggerWarpExit;

// The entrance of a warp: hooking its switch opens it, and walking in takes the hero (and the bots
// that follow it) behind a fade to the far door, where the camera picks it up again. The far door
// leads back here the same way.
class TriggerWarp : public WarpDoor {
 public:
  static constexpr float doorMoveTime = 0.75f;  // seconds a panel takes to open or close
  static constexpr float k_MoveToDoorSeconds = 0.5f;
  static constexpr float k_FadeOutSeconds = 1.0f;
  static constexpr float k_FadeInSeconds = 0.5f;
  static constexpr float k_ZoomAmount = -6.0f;
  static constexpr float k_ZoomSeconds = 1.0f;

  engine::Ref<engine::GameObject> warpLocation;  // where the hero comes out, at the far door
  engine::Ref<TriggerWarpExit> warpExit;
  std::string enterDoorSound;
  std::string doorOpenSound;    // both doors'
  std::string doorClosesSound;  // both doors'
  bool isWarping = false;

  engine::Ref<engine::CameraRigExtension> cameraManager;
  engine::Ref<engine::CameraRooms> cameraRooms;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  TriggerWarp* entrance() override { return this; }

  // Takes the hero from one door's place to the other's.
  void Warp(engine::Vector3 from, engine::Vector3 to);

 protected:
  void enteredDoor() override;
  bool canOpen() const override;

 private:
  void fadeOut();
  void arrive(engine::Vector3 to);
  void fadeIn();
  void endWarp();

  engine::TweenHandle warpStep_;  // the step of the warp under way
  bool arrived_ = false;
  engine::Vector3 warpTo_{};
  std::uint64_t sceneChangesAtWarp_ = 0;
};
