/*
 * Records a checkpoint when the living player touches it, banks the robots following the hero, and
 * at a level exit also ends the level. Awake sets up one of two forms: a checkpoint tube, ready at
 * once, or an exit whose collider stays off until its anchor switch opens it. Both lead from the
 * trigger to SetCheckpoint, which updates the level manager, sends the robots off, lights the sign
 * and then tells listeners. Robots at a tube are lifted out of play, while those at an exit
 * scatter beside it and celebrate.
 */
#include "level/Props/SavePoint.h"

#include <random>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "level/Props/Switches/AnchorSwitch.h"

namespace {
// One generator for the whole program, seeded on first use, so successive calls continue the same
// random sequence.
std::mt19937& bankingRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

float uniform(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(bankingRandom());
}

::LevelManager* currentLevelManager() {
  // The game manager's own level manager comes first; the search through the scene is the fallback
  // when there is none.
  GameManager* game = GameManager::instance.get();
  if (game && game->LevelManager) return game->LevelManager.get();
  return engine::World::FindObjectOfType<::LevelManager>();
}

void playAttached(const std::string& path, engine::GameObject& object) {
  if (!path.empty()) engine::Audio::PlayOneShotAttached(path, object);
}
}  // namespace

void SavePoint::Fields(engine::FieldIO& io) {
  io.Field("isLevelExit", isLevelExit);
  io.Field("doorLeft", doorLeft);
  io.Field("doorRight", doorRight);
  io.Field("tubeSprite", tubeSprite);
  io.Field("signSprite", signSprite);
  io.Field("tubeDoor", tubeDoor);
  io.Field("anchorSwitch", anchorSwitch);
  io.Field("activateCheckpointSound", activateCheckpointSound);
  io.Field("robotDropoffSound", robotDropoffSound);
  io.Field("levelExitSound", levelExitSound);
}

void SavePoint::RegisterOperations(engine::OperationTable<SavePoint>& ops) {
  ops.Add("SetCheckpoint", &SavePoint::SetCheckpoint);
  ops.Add("SetSign", &SavePoint::SetSign);
  ops.Add("activateLevelExit", &SavePoint::activateLevelExit);
}

void SavePoint::Awake() {
  particles = GetComponent<engine::ParticleSystem>();
  if (!particles) particles = GetComponentInChildren<engine::ParticleSystem>(true);
  collide = GetComponent<engine::Collider2D>();
  if (isLevelExit) {
    // A closed exit must not react to touch, or the player could set its checkpoint before the
    // switch has opened it.
    if (collide) collide->SetEnabled(false);
    if (anchorSwitch) {
      // The listener captures this directly, so it has to be removed in OnDestroy; a switch that
      // outlives the exit would otherwise call into a destroyed object.
      switchListener_ =
          anchorSwitch->switchTriggered.AddListener([this](bool value) { activateLevelExit(value); });
    } else {
      engine::Log::Error("Level exit has no anchorSwitch; it can never open", this);
    }
    if (!doorLeft || !doorRight)
      engine::Log::Error("Level exit is missing a door (doorLeft / doorRight)", this);
  } else {
    SetSign(false);
    if (tubeDoor) {
      // The tube waits with its door open; RescueRobots closes it around the robots and opens it
      // again.
      tubeDoor->transform().SetLocalPosition({0.0f, k_DoorOpenY, 0.0f});
    } else {
      engine::Log::Error("Checkpoint tube has no tubeDoor", this);
    }
    if (!tubeSprite) engine::Log::Error("Checkpoint tube has no tubeSprite", this);
  }
}

void SavePoint::OnDestroy() {
  // An id of 0 means that no listener was added, as on a checkpoint tube.
  if (anchorSwitch && switchListener_ != 0) anchorSwitch->switchTriggered.RemoveListener(switchListener_);
  switchListener_ = 0;
}

void SavePoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(Constants::PLAYER_TAG)) return;
  GameManager* game = GameManager::instance.get();
  Health* health = nullptr;
  // The hero's health as the game manager knows it is preferred, and the touching object's own is
  // the fallback. A dead hero sets no checkpoint; if no Health is found at all, the touch counts.
  if (game && game->hero) health = game->hero->health.get();
  if (!health) health = other.gameObject().GetComponent<Health>();
  if (health && !health->isAlive()) return;
  SetCheckpoint();
}

// A single set shared by all save points and created on first use. Its callbacks may be unset, so
// callers test them before calling.
SavePoint::Hooks& SavePoint::Hooks::Installed() {
  static Hooks hooks;
  return hooks;
}

// Runs in full on repeated touches too: robots are banked and listeners told each time, while the
// effects and the level exit depend on a change of index.
void SavePoint::SetCheckpoint() {
  GameManager* game = GameManager::instance.get();
  if (!game) {
    engine::Log::Error("Checkpoint touched without a game manager", this);
    return;
  }
  // The old index and the old robot list are copied before SetCheckpointData runs, so the
  // comparisons further down use the state from before this touch.
  const int previousIndex = game->CHECKPOINT_INDEX;
  const int index = checkpoint.index;
  const std::vector<int> botsBefore =
      game->CHECKPOINT_STATS ? game->CHECKPOINT_STATS->ROBOT_IDS : std::vector<int>{};
  ::LevelManager* level = currentLevelManager();
  if (level) {
    level->SetCheckpointData(index);
  } else {
    engine::Log::Error("Checkpoint touched without a level manager", this);
  }

  if (Hero* hero = game->hero.get(); hero && !hero->followingRobots.empty()) {
    // The followers are copied and the hero's list emptied before the rescue starts, so the loops
    // run over a list that nothing else changes and no robot is banked twice.
    const std::vector<engine::Ref<CollectableRobot>> banked(hero->followingRobots.begin(), hero->followingRobots.end());
    hero->followingRobots.clear();
    if (isLevelExit) {
      RescueRobotsExit(banked);
    } else {
      RescueRobots(banked);
    }
  }

  SetSign(true);

  // Going from index 2 to 3 plays the effects; touching 3 again does not. Index 0 gets particles
  // but no sound, unless it is an exit.
  if (index != previousIndex) {
    if (particles) particles->Play();
    if (isLevelExit) {
      // Switched off again so that walking about in the open exit cannot trigger it a second time.
      if (collide) collide->SetEnabled(false);
      playAttached(activateCheckpointSound, gameObject());
      if (level) level->DoLevelExit(*this);
    } else if (index != 0) {
      playAttached(activateCheckpointSound, gameObject());
    }
  }

  if (const auto& show = Hooks::Installed().showCollectedRobots) show(game->RobotIDs, botsBefore);

  // The second argument is true when this checkpoint was already the current one.
  if (level) level->OnCheckpointReached.Invoke(index, index == previousIndex);
}

void SavePoint::SetSign(bool on) {
  if (signSprite) signSprite->SetEnabled(on);
}

// The switch's value is ignored, so either state opens the exit. The collider is enabled as the
// doors begin to slide, so the player need not wait for them to finish.
void SavePoint::activateLevelExit(bool /*value*/) {
  playAttached(levelExitSound, gameObject());
  if (collide) collide->SetEnabled(true);
  LevelExitAnimation();
}

// The returned handle follows the right door. Without that door it is empty, though the left one
// still slides.
engine::TweenHandle SavePoint::LevelExitAnimation() {
  if (doorLeft)
    engine::Tweens::LocalMoveX(doorLeft->transform(), -k_ExitDoorX, 0.75f).SetEase(engine::Ease::InOutSine);
  if (!doorRight) return {};
  return engine::Tweens::LocalMoveX(doorRight->transform(), k_ExitDoorX, 0.75f)
      .SetEase(engine::Ease::InOutSine);
}

// How far above the save point the robots rise. A tube sprite at local y 0 and 10 units tall gives
// 7.5; without a sprite it is 0, so they do not rise above the save point.
float SavePoint::getHeight() const {
  if (!tubeSprite) return 0.0f;
  return tubeSprite->transform().localPosition().y + tubeSprite->size().y - 2.5f;
}

// Each robot gets its own sequence: fly in, wait, door shut, rise, door open. With three robots
// the start delays are 0, 0.2 and 0.4 seconds and the waits after the flight 0.6, 0.4 and 0.2.
// Delay, flight and wait thus add up to 1.1 for each, so before the sequence's own easing the door
// closes when all are inside.
void SavePoint::RescueRobots(const std::vector<engine::Ref<CollectableRobot>>& robots) {
  playAttached(robotDropoffSound, gameObject());
  const int n = static_cast<int>(robots.size());
  const engine::Vector3 tubePosition = transform().position();
  const float riseTo = tubePosition.y + getHeight();
  const int doorOrder = tubeDoor ? tubeDoor->sortingOrder() : 0;
  for (int i = 0; i < n; ++i) {
    CollectableRobot* bot = robots[static_cast<std::size_t>(i)].get();
    if (!bot) continue;
    bot->Rescue();
    if (bot->skeleton && bot->skeleton->state()) bot->skeleton->state()->SetAnimation(0, "Rescue", true);
    engine::Transform& botTransform = bot->transform();
    engine::Ref<CollectableRobot> botRef(bot);
    // With the door at order 10 and three robots, they get 7, 8 and 9: all behind the door, later
    // ones in front of earlier ones.
    const int order = doorOrder - n + i;
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.SetDelay(0.2f * static_cast<float>(i));
    engine::TweenHandle flyIn = engine::Tweens::Move(botTransform, tubePosition, 0.5f);
    // The callbacks hold a Ref because the robot may be gone by the time its tween ends.
    flyIn.SetEase(engine::Ease::OutSine).OnComplete([botRef, order] {
      // Behind the door once inside the tube.
      if (botRef && botRef->sortingGroup) {
        botRef->sortingGroup->SetSortingLayerName(std::string(Constants::PROPS_SORTING_LAYER));
        botRef->sortingGroup->SetSortingOrder(order);
      }
    });
    sequence.Append(flyIn);
    sequence.AppendInterval(static_cast<float>(n - i) * 0.2f);
    if (tubeDoor) sequence.Append(engine::Tweens::LocalMoveY(tubeDoor->transform(), 0.0f, 0.25f));
    sequence.AppendInterval(0.25f);
    engine::TweenHandle rise = engine::Tweens::MoveY(botTransform, riseTo, 1.0f);
    // The extra delay makes the robots go up one after another, a quarter of a second apart,
    // instead of as one clump.
    rise.SetEase(engine::Ease::InExpo).SetDelay(0.25f * static_cast<float>(i));
    sequence.Append(rise);
    if (tubeDoor) sequence.Append(engine::Tweens::LocalMoveY(tubeDoor->transform(), k_DoorOpenY, 1.0f));
    sequence.SetEase(engine::Ease::OutSine);
    sequence.OnComplete([botRef] {
      // Hidden after the last step, so the robot stays visible for its whole rise.
      if (botRef) botRef->gameObject().SetActive(false);
    });
  }
}

// There is no tube here, so the robots stay active where they land instead of being hidden at the
// end.
void SavePoint::RescueRobotsExit(const std::vector<engine::Ref<CollectableRobot>>& robots) {
  const engine::Vector3 exitPosition = transform().position();
  for (std::size_t i = 0; i < robots.size(); ++i) {
    CollectableRobot* bot = robots[i].get();
    if (!bot) continue;
    bot->Rescue();
    if (bot->skeleton && bot->skeleton->state()) bot->skeleton->state()->SetAnimation(0, "Celebrate", true);
    float distance = uniform(1.5f, 3.5f);
    // Each side is about equally likely. With the exit at x 10, a distance of -2 sends the robot
    // to x 8.
    if (!(uniform(0.0f, 1.0f) > 0.5f)) distance = -distance;
    engine::TweenHandle move =
        engine::Tweens::Move(bot->transform(), exitPosition + engine::Vector3{distance, 0.0f, 0.0f}, 0.5f);
    move.SetEase(engine::Ease::OutSine).SetDelay(0.1f * static_cast<float>(i));
    // Left of the exit it faces right, towards the exit.
    bot->FaceRight(distance <= 0.0f);
  }
}

ENGINE_REGISTER_COMPONENT(SavePoint);
