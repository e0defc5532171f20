#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class GameObject;
}

// A pressure plate: the hero standing on it presses it down, and after a short debounce it sends
// true; the last one stepping off releases it and sends false. A permanent plate stays down.
class SwitchFloor : public engine::Component {
 public:
  static constexpr float fudgeTime = 0.1f;

  SwitchEvent switchTriggered;
  engine::Ref<engine::GameObject> switchAsset;  // the plate
  bool isPermanent = false;
  bool isPressed = false;
  bool isTriggered = false;
  std::vector<engine::Ref<engine::GameObject>> objectCache;  // what presses it
  float fudgeCooldown = 0.0f;
  engine::Vector3 switchAssetOriginalPosition{};

  void Fields(engine::FieldIO& io) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void placePlate(engine::Vector3 local);
};
