/*
 * Runs the panel, trigger and switch of one door. The switch event goes through onSwitch to
 * OpenDoor or CloseDoor, and a player entering the enabled trigger is handed to the subclass's
 * enteredDoor. Sounds and the warping flag come from the pair's entrance, which either door
 * reaches through entrance().
 */
#include "level/Triggers/WarpDoor.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "foundation/Util/Constants.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "level/Triggers/TriggerWarp.h"

ENGINE_REGISTER_COMPONENT(WarpDoor);

void WarpDoor::Fields(engine::FieldIO& io) {
  io.Field("doorTransform", doorTransform);
  io.Field("doorSwitch", doorSwitch);
}

void WarpDoor::Awake() {
  trigger_ = engine::Ref<engine::Collider2D>(GetComponent<engine::Collider2D>());
  // Every door starts shut, whatever pose and trigger state it was authored with.
  setTriggerEnabled(false);
  if (engine::GameObject* panel = doorTransform.get()) panel->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  AnchorSwitch* lever = doorSwitch.get();
  if (!lever) {
    engine::Log::Error("Warp door has no switch; it never opens", this);
    return;
  }
  engine::Ref<WarpDoor> self(this);
  // Remembered apart from the public doorSwitch, so that OnDestroy removes the listener from the
  // switch it was added to even if doorSwitch has changed since.
  listenedSwitch_ = doorSwitch;
  switchListener_ = lever->switchTriggered.AddListener([self](bool value) {
    if (WarpDoor* door = self.get()) door->onSwitch(value);
  });
}

void WarpDoor::OnDestroy() {
  if (AnchorSwitch* lever = listenedSwitch_.get()) lever->switchTriggered.RemoveListener(switchListener_);
  panelTween_.Kill();
}

void WarpDoor::onSwitch(bool value) {
  if (value) {
    OpenDoor(true);
  } else {
    CloseDoor();
  }
}

bool WarpDoor::triggerEnabled() const {
  const engine::Collider2D* collider = trigger_.get();
  return collider && collider->enabled();
}

void WarpDoor::setTriggerEnabled(bool on) {
  if (engine::Collider2D* collider = trigger_.get()) collider->SetEnabled(on);
}

// With enableTrigger false a trigger that is already on stays on; only the panel and the sound are
// affected.
void WarpDoor::OpenDoor(bool enableTrigger) {
  if (!doorMoves() || !canOpen()) return;
  movePanel(k_OpenY);
  if (enableTrigger) setTriggerEnabled(true);
  TriggerWarp* pair = entrance();
  if (pair && !pair->doorOpenSound.empty()) engine::Audio::PlayOneShotAttached(pair->doorOpenSound, gameObject());
}

void WarpDoor::CloseDoor() {
  if (!doorMoves()) return;
  // Switched off before the panel starts down, so nobody can enter a closing door.
  setTriggerEnabled(false);
  movePanel(0.0f);
  TriggerWarp* pair = entrance();
  if (pair && !pair->doorClosesSound.empty()) engine::Audio::PlayOneShotAttached(pair->doorClosesSound, gameObject());
}

void WarpDoor::movePanel(float localY) {
  engine::GameObject* panel = doorTransform.get();
  if (!panel) return;
  // A new move takes over from the one running, from where the panel is.
  panelTween_.Kill();
  // The time is the same for any distance: a panel caught at y 1 while opening takes the full 0.75
  // s to come back to 0.
  panelTween_ = engine::Tweens::LocalMoveY(panel->transform(), localY, TriggerWarp::doorMoveTime);
  panelTween_.SetEase(engine::Ease::InQuad).SetOwner(gameObject());
}

void WarpDoor::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!isActiveAndEnabled() || !other.gameObject().CompareTag(Constants::PLAYER_TAG) || !triggerEnabled()) return;
  TriggerWarp* pair = entrance();
  if (!pair || pair->isWarping) return;
  // Off before the warp starts, so one opening lets the hero in once. The switch has to open the
  // door again for another trip.
  setTriggerEnabled(false);
  enteredDoor();
}
