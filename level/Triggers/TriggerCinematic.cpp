/*
 * Plays a list of camera targets and raises an event at each stop, holding the hero's input, the
 * camera framing and the HUD meanwhile. Entry leads either to activateCinematic, which takes these
 * and listens to the camera, or to skipCinematic, which raises the events in one go.
 * finishCinematic gives things back, and playing_ tells it whether anything was taken. Start has
 * to find the camera's cinematics first, or the timeline is skipped.
 */
#include "level/Triggers/TriggerCinematic.h"

#include <algorithm>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRigExtension.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "flow/ControllerRumbler.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "hero/States/StateMachine.h"
#include "level/Triggers/LevelScreenHooks.h"

ENGINE_REGISTER_COMPONENT_DERIVED(TriggerCinematic, CameraTrigger);

void TriggerCinematic::Fields(engine::FieldIO& io) {
  engine::CameraTrigger::Fields(io);
  io.Field("cinematicTimeline", cinematicTimeline);
  io.Field("playOnceFlag", playOnceFlag);
}

void TriggerCinematic::RegisterOperations(engine::OperationTable<TriggerCinematic>& ops) {
  ops.Add<const std::string&>("PlayCharacterAnimation", &TriggerCinematic::PlayCharacterAnimation);
  ops.Add("RumbleController", &TriggerCinematic::RumbleController);
  ops.Add("RumbleControllerSmall", &TriggerCinematic::RumbleControllerSmall);
}

void TriggerCinematic::Awake() {
  for (CinematicTargetWithEvent& entry : cinematicTimeline) {
    // A zoom of zero counts as not set and becomes 1; other values stay.
    if (entry.cinematicTarget.zoom == 0.0f) entry.cinematicTarget.zoom = 1.0f;
  }
}

void TriggerCinematic::Start() {
  if (engine::CameraRig* rig = engine::CameraRig::Find()) {
    cinematics = engine::Ref<engine::CameraCinematics>(rig->gameObject().GetComponent<engine::CameraCinematics>());
    // Found by name and then cast, so a component of another type leaves the reference empty and
    // the framing steps are passed over.
    cameraManager = engine::Ref<engine::CameraRigExtension>(
        dynamic_cast<engine::CameraRigExtension*>(rig->gameObject().GetComponent("CameraManager")));
  }
  if (GameManager* game = GameManager::instance.get()) hero = game->hero;
}

// Destroyed in the middle of a timeline, it would otherwise leave the hero invincible and without
// input.
void TriggerCinematic::OnDestroy() { finishCinematic(); }

void TriggerCinematic::EnteredTrigger() {
  engine::CameraTrigger::EnteredTrigger();
  if (triggered) return;
  // Set before the flag is looked at, so walking in again neither replays the timeline nor raises
  // the skipped events twice.
  triggered = true;
  if (!playOnceFlag.empty()) {
    if (GameManager* game = GameManager::instance.get()) {
      std::vector<std::string>& flags = game->LevelFlags;
      if (std::find(flags.begin(), flags.end(), playOnceFlag) != flags.end()) {
        skipCinematic();
        return;
      }
      // Recorded at the start, not at the end, so a timeline that is cut short still counts as
      // played.
      flags.push_back(playOnceFlag);
    }
  }
  activateCinematic();
}

void TriggerCinematic::activateCinematic() {
  engine::CameraCinematics* camera = cinematics.get();
  if (!camera) {
    // Without the camera's cinematics there is nothing to watch: the level still gets its steps.
    engine::Log::Error("TriggerCinematic: the camera has no CameraCinematics; the timeline is skipped", this);
    skipCinematic();
    return;
  }
  playing_ = true;
  if (engine::CameraRigExtension* framing = cameraManager.get()) framing->SetEnabled(false);
  // Targets left from another timeline would play first and shift the indexes. The copy keeps the
  // order of cinematicTimeline because onTargetReached looks up its entry by the camera's index.
  camera->cinematicTargets.clear();
  for (const CinematicTargetWithEvent& entry : cinematicTimeline) camera->cinematicTargets.push_back(entry.cinematicTarget);
  if (Hero* h = hero.get()) {
    // Paired with EnableInputFromTemp in finishCinematic. Without input the hero cannot dodge, so
    // damage is held off for the same time.
    h->DisableInputTemp(InputData::INPUT_TYPE_ALL);
    if (Health* health = h->health.get()) health->invincible = true;
  }
  LevelScreenHooks::ShowHUD(false);
  LevelScreenHooks::ShowLetterBox();
  engine::Ref<TriggerCinematic> self(this);
  reachedListener_ = camera->OnCinematicTargetReached.Subscribe([self](int index) {
    if (TriggerCinematic* t = self.get()) t->onTargetReached(index);
  });
  finishedListener_ = camera->OnCinematicFinished.Subscribe([self] {
    if (TriggerCinematic* t = self.get()) t->finishCinematic();
  });
  // Comes after the subscriptions, so a target reached right at the start is not missed.
  camera->Play();
}

void TriggerCinematic::onTargetReached(int index) {
  // The index comes from the camera, so it is checked against this trigger's own list before use.
  if (index < 0 || index >= static_cast<int>(cinematicTimeline.size())) return;
  cinematicTimeline[static_cast<std::size_t>(index)].onTargetReached.Invoke(true);
}

void TriggerCinematic::skipCinematic() {
  // Events go out in timeline order without waiting. After an ordinary skip playing_ is false, so
  // the finish below changes nothing.
  for (const CinematicTargetWithEvent& entry : cinematicTimeline) entry.onTargetReached.Invoke(true);
  finishCinematic();
}

// Gives back only what the timeline took: a skipped or never-played trigger leaves the hero, the
// camera and the HUD as they are (a trigger in the hub must not show the level's HUD).
void TriggerCinematic::finishCinematic() {
  if (!playing_) return;
  // Cleared before the rest, so a further call, such as the one from OnDestroy after a normal end,
  // returns at once instead of giving things back twice.
  playing_ = false;
  if (Hero* h = hero.get()) {
    h->EnableInputFromTemp();
    if (Health* health = h->health.get()) health->invincible = false;
    if (StateMachine* machine = h->stateMachine.get()) machine->Reset();
  }
  if (engine::CameraRigExtension* framing = cameraManager.get()) framing->SetEnabled(true);
  const GameManager* game = GameManager::instance.get();
  // Without a game manager, or outside a level, the HUD stays hidden.
  LevelScreenHooks::ShowHUD(game && game->GameState == GameState::InLevel);
  LevelScreenHooks::HideLetterBox();
  if (engine::CameraCinematics* camera = cinematics.get()) camera->cinematicTargets.clear();
  removeListeners();
}

void TriggerCinematic::removeListeners() {
  engine::CameraCinematics* camera = cinematics.get();
  if (camera) {
    camera->OnCinematicTargetReached.Unsubscribe(reachedListener_);
    camera->OnCinematicFinished.Unsubscribe(finishedListener_);
  }
  // The ids are dropped even when the camera is gone, since they mean nothing without it.
  reachedListener_ = 0;
  finishedListener_ = 0;
}

void TriggerCinematic::PlayCharacterAnimation(const std::string& animationName) {
  Hero* h = hero.get();
  if (!h) {
    // Start may have run before the game had a hero, so the current one is asked for here.
    if (GameManager* game = GameManager::instance.get()) h = game->hero.get();
  }
  if (!h) return;
  if (engine::AnimationState* state = h->animationState()) state->SetAnimation(Hero::BODY_TRACK, animationName, true);
}

void TriggerCinematic::RumbleController() { ControllerRumbler::RumbleController(Constants::RUMBLE_EARTHQUAKE); }

void TriggerCinematic::RumbleControllerSmall() { ControllerRumbler::RumbleController(Constants::RUMBLE_SHORTBURST); }
