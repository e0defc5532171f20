/*
 * Drives the elevator car between hub floors with one tween sequence per ride. A call button's
 * event reaches RideToFloor, which blocks input and builds the sequence: doors shut, the car
 * leaves, jumpTo swaps floors behind the fade, the car glides in and the doors open. carY_ is the
 * height shared by the tweens, the jump and the hero's teleport, so car moves go through placeCar
 * or moveCarTo, which keep it current. riding_ stays set from the accepted call until
 * finishRideAtEndOfFrame gives control back.
 */
#include "flow/Hub/HubElevator.h"

#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRooms.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Transform.h"
#include "engine/input/InputPlayer.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UpdateMode.h"
#include "flow/Hub/HubElevatorButton.h"
#include "flow/Hub/WorldManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Util/InputConsts.h"
#include "hero/Hero.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(HubElevator);

namespace {

engine::InputPlayer* inputPlayer() {
  GameManager* game = GameManager::instance.get();
  return game ? game->InputPlayer : nullptr;
}

Hero* currentHero() {
  GameManager* game = GameManager::instance.get();
  return game ? game->hero.get() : nullptr;
}

}  // namespace

void HubElevator::Fields(engine::FieldIO& io) {
  io.Field("gate", gate);
  io.Field("doorRight", doorRight);
  io.Field("doorLeft", doorLeft);
  io.Field("botCountText", botCountText);
  io.Field("activateSound", activateSound);
  io.Field("callButtons", callButtons);
  io.Field("doorCloseRotation", doorCloseRotation);
  io.Field("doorOpenRotation", doorOpenRotation);
  io.Field("gateOpenPos", gateOpenPos);
  io.Field("gateClosePos", gateClosePos);
  io.Field("animDuration", animDuration);
  io.Field("animEase", animEase);
}

// Floors are evenly spaced from world height 0, so floor 0 is at 0 and floor 3 at three times the
// spacing.
float HubElevator::FloorHeight(int floor) {
  return static_cast<float>(floor) * static_cast<float>(WorldManager::SPACE_BETWEEN_FLOORS);
}

void HubElevator::Awake() {
  platform_ = GetComponent<engine::KinematicPlatform>();
  carY_ = transform().position().y;
}

void HubElevator::Start() {
  int bots = 0;
  if (GameManager* game = GameManager::instance.get(); game && game->GameData())
    bots = GameDataExtensionMethods::GetTotalBots(*game->GameData());
  if (engine::Text* text = botCountText.get()) {
    char digits[16];
    // Padded to three digits: 7 bots show as 007. Without a game manager or save the count stays 0
    // and shows as 000.
    std::snprintf(digits, sizeof digits, "%03d", bots);
    text->SetText(digits);
  }
  // One id per call button, where 0 means no listener was added; OnDestroy relies on both the
  // matching indexes and the 0.
  buttonListeners_.assign(callButtons.size(), 0);
  for (std::size_t f = 0; f < callButtons.size(); ++f) {
    HubElevatorButton* button = callButtons[f].get();
    if (!button) {
      engine::Log::Error("HubElevator has no call button for floor " + std::to_string(f), this);
      continue;
    }
    const int floor = static_cast<int>(f);
    // The floor is captured by value, as the loop variable is gone when the event fires. The
    // listener also holds this, so it has to be removed before the car is destroyed.
    buttonListeners_[f] = button->switchTriggered.AddListener([this, floor](bool pressed) {
      if (pressed) RideToFloor(floor);
    });
  }
}

void HubElevator::OnDestroy() {
  // Both sizes are checked because the id list is still empty if the car is destroyed before Start
  // ran.
  for (std::size_t f = 0; f < callButtons.size() && f < buttonListeners_.size(); ++f) {
    if (HubElevatorButton* button = callButtons[f].get(); button && buttonListeners_[f] != 0)
      button->switchTriggered.RemoveListener(buttonListeners_[f]);
  }
  buttonListeners_.clear();
  if (ride_.IsActive()) ride_.Kill();
  engine::Tweens::Kill(transform());
  if (engine::GameObject* g = doorRight.get()) engine::Tweens::Kill(g->transform());
  if (engine::GameObject* g = doorLeft.get()) engine::Tweens::Kill(g->transform());
  if (engine::GameObject* g = gate.get()) engine::Tweens::Kill(g->transform());
}

// Puts the car at a height at once, without the carrying movement of moveCarTo. It is meant for
// jumps; x is kept, and carY_ is updated with or without a platform.
void HubElevator::placeCar(float y) {
  carY_ = y;
  const engine::Vector3 at = transform().position();
  if (engine::KinematicPlatform* platform = platform_.get()) {
    platform->SetPoseDirect({at.x, y}, transform().rotation());
  } else {
    transform().SetPosition({at.x, y, at.z});
  }
}

void HubElevator::moveCarTo(float y) {
  carY_ = y;
  const engine::Vector3 at = transform().position();
  // Through the platform the move lands in this physics step and carries whoever stands in the car.
  if (engine::KinematicPlatform* platform = platform_.get()) {
    platform->MovePosition({at.x, y});
  } else {
    transform().SetPosition({at.x, y, at.z});
  }
}

// Makes a floor the current one without a ride: the car, its button and the camera room change
// together. A floor without a button is only logged, and the car and currentFloor have changed by
// then. The button is disabled here, but a later SetLocked(false) on it would enable it again.
void HubElevator::SetFloor(int floor) {
  currentFloor = floor;
  placeCar(FloorHeight(floor));
  if (floor >= 0 && floor < static_cast<int>(callButtons.size())) {
    if (HubElevatorButton* button = callButtons[static_cast<std::size_t>(floor)].get()) button->SetEnabled(false);
  } else {
    engine::Log::Error("HubElevator has no call button for floor " + std::to_string(floor), this);
  }
  // Looked up on first use and kept, so later floor changes skip the search.
  if (!cameraRooms) {
    if (engine::CameraRig* rig = engine::CameraRig::Find())
      cameraRooms = rig->gameObject().GetComponent<engine::CameraRooms>();
  }
  if (engine::CameraRooms* rooms = cameraRooms.get()) rooms->EnterRoom(floor, false);
}

// Adds one door step to the end of the sequence. The first part found is appended and the others
// join it, so they move together and the step lasts animDuration. Only the z angle is used,
// mirrored for the left door: 90 turns the right door to 90 and the left one to -90.
void HubElevator::appendDoors(engine::Sequence& sequence, bool open) {
  const engine::Vector3 rotation = open ? doorOpenRotation : doorCloseRotation;
  const engine::Vector3 gateAt = open ? gateOpenPos : gateClosePos;
  engine::GameObject* right = doorRight.get();
  engine::GameObject* left = doorLeft.get();
  engine::GameObject* bars = gate.get();
  bool first = true;
  auto add = [&](engine::TweenHandle tween) {
    tween.SetEase(animEase);
    if (first) {
      sequence.Append(tween);
    } else {
      sequence.Join(tween);
    }
    first = false;
  };
  if (right) add(engine::Tweens::LocalRotate(right->transform(), rotation.z, animDuration));
  if (left) add(engine::Tweens::LocalRotate(left->transform(), -rotation.z, animDuration));
  if (bars) add(engine::Tweens::LocalMove(bars->transform(), gateAt, animDuration));
  // Without the parts the ride keeps its timing.
  if (first) sequence.AppendInterval(animDuration);
}

void HubElevator::RideToFloor(int floor) {
  if (riding_ || floor == currentFloor) return;
  if (floor < 0 || floor >= static_cast<int>(callButtons.size())) {
    engine::Log::Error("HubElevator cannot ride to floor " + std::to_string(floor) + ": it has no call button",
                       this);
    return;
  }
  // Set before anything else starts, so a second button event during the ride is turned away by
  // the check at the top.
  riding_ = true;
  if (engine::InputPlayer* input = inputPlayer()) input->SetAllMapsEnabled(false);
  if (!activateSound.empty()) engine::Audio::PlayOneShotAttached(activateSound, gameObject());

  const int direction = floor < currentFloor ? -1 : 1;
  const float travel = k_TravelDistance * static_cast<float>(direction);
  const float startY = carY_;
  const float arriveY = FloorHeight(floor);
  // The callbacks hold this reference instead of a bare pointer and do nothing once the car is
  // gone.
  engine::Ref<HubElevator> self(this);

  ride_ = engine::Tweens::NewSequence();
  ride_.SetUpdate(engine::UpdateMode::Manual).SetOwner(gameObject());
  appendDoors(ride_, false);
  // The car leaves when the doors are shut. This holds because appendDoors fills exactly
  // animDuration even when parts are absent.
  const float departAt = animDuration;
  auto carMove = [self](float to, float seconds, engine::Ease ease) {
    // The tween reads carY_ as its current height, so the second leg can carry on from where
    // jumpTo put the car.
    return engine::Tweens::To([self] { return self ? self->carY_ : 0.0f; },
                              [self](float y) {
                                if (HubElevator* car = self.get()) car->moveCarTo(y);
                              },
                              to, seconds)
        .SetEase(ease);
  };
  ride_.Append(carMove(startY + travel, k_TravelSeconds, engine::Ease::InSine));
  // Timed so that the fade-out ends as the car jumps: with the default 0.75 second doors it starts
  // at 0.75 + 2 - 1 = 1.75 seconds, and the jump comes at 2.75.
  ride_.InsertCallback(departAt + k_TravelSeconds - k_FadeSeconds, [] {
    if (UIManager* ui = UIManager::instance.get()) ui->TransitionExit(k_FadeSeconds, false);
  });
  ride_.AppendCallback([self, floor, direction] {
    if (HubElevator* car = self.get()) car->jumpTo(floor, direction);
  });
  ride_.Append(carMove(arriveY, k_TravelSeconds, engine::Ease::OutSine));
  // Same moment as the jump, so the screen clears during the first second of the arriving leg.
  // With the default durations the car stops at 4.75 seconds and the doors are open at 5.5.
  ride_.InsertCallback(departAt + k_TravelSeconds, [] {
    if (UIManager* ui = UIManager::instance.get()) ui->TransitionEnter(k_FadeSeconds, false);
  });
  appendDoors(ride_, true);
  ride_.AppendCallback([self, floor] {
    if (HubElevator* car = self.get()) car->StartCoroutine(car->finishRideAtEndOfFrame(floor));
  });
}

// Runs between the two legs, while the screen is dark. Riding up from floor 1 to floor 3, the car
// has risen 20 units above floor 1 and reappears 20 units below floor 3; riding down, it reappears
// above its target. OnArrivedAtFloor fires here, so listeners hear it before the car has stopped
// and the doors have opened.
void HubElevator::jumpTo(int floor, int direction) {
  SetFloor(floor);
  // Arrives moving the same way it left.
  const float y = FloorHeight(floor) - k_TravelDistance * static_cast<float>(direction);
  // Has to follow SetFloor, which leaves the car at the floor's own height.
  placeCar(y);
  StartCoroutine(teleportHeroAtEndOfFrame());
  for (std::size_t f = 0; f < callButtons.size(); ++f) {
    HubElevatorButton* button = callButtons[f].get();
    // The button of the floor just left becomes usable again, while locked ones stay disabled.
    if (button && static_cast<int>(f) != floor && !button->locked) button->SetEnabled(true);
  }
  OnArrivedAtFloor.Invoke(floor);
}

engine::Routine HubElevator::teleportHeroAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  // The car's height by now: the step that jumped it may have moved it on already, and the hero
  // must not start inside its floor.
  if (Hero* hero = currentHero()) hero->TeleportToPosition({hero->transform().position().x, carY_, 0.0f});
}

engine::Routine HubElevator::finishRideAtEndOfFrame(int floor) {
  co_await engine::EndOfFrame{};
  // Sets the hero on the exact floor height, which removes any offset left from being carried; x
  // is kept.
  if (Hero* hero = currentHero())
    hero->TeleportToPosition({hero->transform().position().x, FloorHeight(floor), 0.0f});
  // The ride switched off all input maps, but only the Default category comes back here.
  if (engine::InputPlayer* input = inputPlayer()) input->SetMapsEnabled(true, InputConsts::Category::Default);
  if (floor >= 0 && floor < static_cast<int>(callButtons.size())) {
    // Releases the button that called this ride, so that it can be hooked again later.
    if (HubElevatorButton* button = callButtons[static_cast<std::size_t>(floor)].get(); button && button->isTriggered)
      button->Reset(true);
  }
  // Cleared last, so no new ride can start before the hero is placed and input is back.
  riding_ = false;
}
