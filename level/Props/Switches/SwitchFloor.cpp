/*
 * Works a pressure plate that the player's objects hold down. OnTriggerStay2D collects the
 * pressers in objectCache, lowers the plate and starts a short cooldown; Update sends true once
 * that has run out. OnTriggerExit2D raises the plate and sends false when no presser is left. A
 * permanent plate disables itself after firing.
 */
#include "level/Props/Switches/SwitchFloor.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "foundation/Util/Constants.h"

ENGINE_REGISTER_COMPONENT(SwitchFloor);

namespace {
// An absolute local position, not an offset from where the plate started.
constexpr engine::Vector3 k_PressedPlate{0.0f, -0.4f, 0.0f};
}

void SwitchFloor::Fields(engine::FieldIO& io) {
  io.Field("switchTriggered", switchTriggered);
  io.Field("switchAsset", switchAsset);
  io.Field("isPermanent", isPermanent);
}

void SwitchFloor::Awake() {
  // A few pressers at most; reserved so pressing allocates nothing in play.
  objectCache.reserve(4);
  if (engine::GameObject* plate = switchAsset.get()) switchAssetOriginalPosition = plate->transform().localPosition();
}

void SwitchFloor::Start() {
  // Receivers added by code are not counted, so the warning can appear although some exist.
  if (switchTriggered.GetPersistentEventCount() == 0) {
    engine::Log::Warning("Switch has no event listeners. Nothing will happen when this switch is triggered!", this);
  }
}

void SwitchFloor::OnTriggerStay2D(engine::Collider2D& other) {
  if (!isActiveAndEnabled()) return;
  engine::GameObject* presser = &other.gameObject();
  // Stay events repeat while someone stands here; without this check each would restart the
  // cooldown and the signal would be held back.
  if (std::find(objectCache.begin(), objectCache.end(), presser) != objectCache.end()) return;
  if (!presser->CompareTag(Constants::PLAYER_TAG)) return;
  objectCache.emplace_back(presser);
  isPressed = true;
  fudgeCooldown = fudgeTime;
  placePlate(k_PressedPlate);
}

void SwitchFloor::Update() {
  if (!isPressed) return;
  if (fudgeCooldown > 0.0f) fudgeCooldown -= engine::Time::deltaTime();
  if (fudgeCooldown > 0.0f) return;
  // Sends true once per press, although Update keeps running while the plate is held.
  if (!isTriggered) {
    isTriggered = true;
    switchTriggered.Invoke(true);
  }
  // Once disabled, both trigger handlers return early, so the plate stays down and false is not
  // sent.
  if (isPermanent) SetEnabled(false);
}

void SwitchFloor::OnTriggerExit2D(engine::Collider2D& other) {
  if (!isActiveAndEnabled()) return;
  engine::GameObject* leaver = &other.gameObject();
  // Handles of destroyed pressers are dropped as well, or they would hold the plate down.
  std::erase_if(objectCache, [leaver](const engine::Ref<engine::GameObject>& o) { return !o || o == leaver; });
  if (!objectCache.empty()) return;
  // Any collider leaving an empty plate sends the release again.
  isPressed = false;
  isTriggered = false;
  fudgeCooldown = 0.0f;
  placePlate(switchAssetOriginalPosition);
  switchTriggered.Invoke(false);
}

void SwitchFloor::placePlate(engine::Vector3 local) {
  if (engine::GameObject* plate = switchAsset.get()) plate->transform().SetLocalPosition(local);
}
