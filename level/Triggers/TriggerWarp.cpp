/*
 * Takes the hero from one door of a pair to the other in timed steps, with the camera and the
 * hero's followers moved while the screen is faded out. Walking into this door reaches
 * enteredDoor, which opens the far door and calls Warp; from there the completion of each step
 * starts the next, through fadeOut, arrive, fadeIn and endWarp. The far door calls the same Warp
 * for the way back, so isWarping, warpStep_ and warpTo_ here serve both directions. Awake must
 * have run before the far door can be used, since it links that door to this one.
 */
#include "level/Triggers/TriggerWarp.h"

#include "engine/audio/Audio.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigExtension.h"
#include "engine/camera/CameraRooms.h"
#include "engine/camera/ForwardFocus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/InputPlayer.h"
#include "engine/tween/Tweens.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "level/Triggers/LevelScreenHooks.h"
#include "level/Triggers/TriggerWarpExit.h"

ENGINE_REGISTER_COMPONENT_DERIVED(TriggerWarp, WarpDoor);

namespace {

Hero* theHero() {
  GameManager* game = GameManager::instance.get();
  return game ? game->hero.get() : nullptr;
}

void setForwardFocus(engine::CameraRig& rig, bool on) {
  if (auto* focus = rig.gameObject().GetComponent<engine::ForwardFocus>()) focus->SetEnabled(on);
}

}  // namespace

// The two camera references are left out because Start finds them on the camera rig.
void TriggerWarp::Fields(engine::FieldIO& io) {
  WarpDoor::Fields(io);
  io.Field("warpLocation", warpLocation);
  io.Field("warpExit", warpExit);
  io.Field("enterDoorSound", enterDoorSound);
  io.Field("doorOpenSound", doorOpenSound);
  io.Field("doorClosesSound", doorClosesSound);
}

void TriggerWarp::Awake() {
  // The far door learns its entrance here. Until then its entrance() is null, so it ignores a hero
  // walking in and plays no door sounds.
  if (TriggerWarpExit* far = warpExit.get()) far->EntranceWarp = engine::Ref<TriggerWarp>(this);
  if (!warpLocation) engine::Log::Warning("ERROR: TriggerWarp missing a location to warp to", this);
  WarpDoor::Awake();
}

void TriggerWarp::Start() {
  engine::CameraRig* rig = engine::CameraRig::Find();
  if (!rig) return;
  // A component of that name but of another type makes the cast null; the reference is then empty
  // and the warp leaves the framing alone.
  cameraManager = engine::Ref<engine::CameraRigExtension>(
      dynamic_cast<engine::CameraRigExtension*>(rig->gameObject().GetComponent("CameraManager")));
  cameraRooms = engine::Ref<engine::CameraRooms>(rig->gameObject().GetComponent<engine::CameraRooms>());
}

// A door with nowhere to send the hero stays shut rather than swallowing the hero.
bool TriggerWarp::canOpen() const { return static_cast<bool>(warpLocation); }

void TriggerWarp::enteredDoor() {
  engine::GameObject* location = warpLocation.get();
  if (!location) return;
  // A timed reset still pending would shut this door during the walk in. endWarp resets the switch
  // once the hero is through.
  if (AnchorSwitch* lever = doorSwitch.get()) lever->resetPending = false;
  // Passing false moves only the panel. The far trigger is not switched on, so a hero set down
  // there does not set off the return trip.
  if (TriggerWarpExit* far = warpExit.get()) far->OpenDoor(false);
  if (!enterDoorSound.empty()) engine::Audio::PlayOneShotAttached(enterDoorSound, gameObject());
  Warp(transform().position(), location->transform().position());
}

// With the constants in the header the walk ends at 0.5 s, the fade out and the arrival come at
// 1.5 s, and endWarp runs at 2.0 s. The far panel needs 0.75 s, so it is fully open before the
// hero appears.
void TriggerWarp::Warp(engine::Vector3 from, engine::Vector3 to) {
  Hero* hero = theHero();
  if (!hero || isWarping) return;
  isWarping = true;
  arrived_ = false;
  warpTo_ = to;
  // Kept so that OnDestroy can tell the two cases apart: 3 here and 3 there means the level goes
  // on, 3 here and 4 there means it was left.
  if (const GameManager* game = GameManager::instance.get()) sceneChangesAtWarp_ = game->sceneChangeCount();
  hero->Celebrate(false);

  if (engine::CameraRigExtension* framing = cameraManager.get()) framing->SetEnabled(false);
  if (engine::CameraRig* rig = engine::CameraRig::Find()) {
    rig->Zoom(k_ZoomAmount, k_ZoomSeconds, engine::Ease::InOutSine);
    setForwardFocus(*rig, false);
  }

  // Each step starts when the one before completes: the walk to the door, the fade out, the
  // arrival and the fade in, all on game time.
  engine::Ref<TriggerWarp> self(this);
  warpStep_ = engine::Tweens::Move(hero->transform(), from, k_MoveToDoorSeconds);
  warpStep_.OnComplete([self] {
    if (TriggerWarp* warp = self.get()) warp->fadeOut();
  });
}

void TriggerWarp::fadeOut() {
  engine::Ref<TriggerWarp> self(this);
  warpStep_ = LevelScreenHooks::TransitionExit(k_FadeOutSeconds, false);
  warpStep_.OnComplete([self] {
    if (TriggerWarp* warp = self.get()) {
      warp->arrive(warp->warpTo_);
      warp->fadeIn();
    }
  });
}

void TriggerWarp::fadeIn() {
  engine::Ref<TriggerWarp> self(this);
  warpStep_ = LevelScreenHooks::TransitionEnter(k_FadeInSeconds, false);
  warpStep_.OnComplete([self] {
    if (TriggerWarp* warp = self.get()) warp->endWarp();
  });
}

// Also called from OnDestroy, so it must not depend on a running step. Without a camera rig the
// hero and the followers are still moved.
void TriggerWarp::arrive(engine::Vector3 to) {
  // Set first, so that a door destroyed during the fade in does not place the hero a second time.
  arrived_ = true;
  if (Hero* hero = theHero()) {
    hero->TeleportToPosition(to);
    hero->SetGravityEnabled(true);
    if (Health* health = hero->health.get()) health->invincible = false;
    hero->ResetVelocity();
    // Followers are put on the very spot of the hero; left behind, they would still be at the
    // other door when the screen comes back.
    for (const HeroFollowerRef& follower : hero->followingRobots) {
      engine::Ref<CollectableRobot> bot = follower;
      if (CollectableRobot* b = bot.get()) {
        b->transform().SetPosition(to);
        b->ResetFollowRecord();
      }
    }
  }
  engine::CameraRig* rig = engine::CameraRig::Find();
  if (!rig) return;
  rig->MoveCameraInstantlyToPosition(to.xy());
  rig->Reset();
  if (engine::CameraRigExtension* framing = cameraManager.get()) framing->SetEnabled(true);
  setForwardFocus(*rig, true);
  if (engine::CameraRooms* rooms = cameraRooms.get()) {
    // The room is worked out only after the camera has been moved and reset. A negative index
    // means no room was found, and the current one is kept.
    const int room = rooms->ComputeRoomIndex(rig->TargetsMidPoint());
    if (room >= 0) rooms->EnterRoom(room, false);
  }
}

void TriggerWarp::endWarp() {
  if (GameManager* game = GameManager::instance.get()) {
    if (engine::InputPlayer* player = game->InputPlayer) player->SetMapsEnabled(true, InputConsts::Category::Default);
  }
  if (TriggerWarpExit* far = warpExit.get()) far->CloseDoor();
  CloseDoor();
  if (TriggerWarpExit* far = warpExit.get()) {
    if (AnchorSwitch* lever = far->doorSwitch.get()) lever->Reset(true);
  }
  if (AnchorSwitch* lever = doorSwitch.get()) lever->Reset(true);
  // Cleared last: while the doors close and the switches reset, OnTriggerEnter2D still turns the
  // hero away at both doors.
  isWarping = false;
}

void TriggerWarp::OnDestroy() {
  // Gone part way through a warp while the level goes on: the hero is put through and given
  // back, and the screen comes back. At a scene change the next level's set-up does that.
  if (isWarping) {
    // The step may still be walking the hero to the door, so it has to end before arrive sets the
    // final position.
    warpStep_.Kill();
    const GameManager* game = GameManager::instance.get();
    if (game && game->sceneChangeCount() == sceneChangesAtWarp_) {
      if (!arrived_) arrive(warpTo_);
      // Nothing will be left to receive a completion, so endWarp follows at once instead of
      // waiting for the fade.
      LevelScreenHooks::TransitionEnter(k_FadeInSeconds, false);
      endWarp();
    }
    isWarping = false;
  }
  // Comes after endWarp, whose CloseDoor starts a panel tween that the base then kills.
  WarpDoor::OnDestroy();
}
