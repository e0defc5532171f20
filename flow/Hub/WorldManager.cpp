/*
 * Turns the save's level records into the state of the hub. Start gathers the doors by floor,
 * works out where hero and camera are, then applies the unlock rules to the elevator buttons and
 * to the doors of the hero's floor. Items that open for the first time go into unlockAnims, which
 * is played back as camera stops while the hero's input is off. Later floors are set up when the
 * elevator arrives, without animation. The UNLOCKED flag in a record is what keeps an opening from
 * being animated twice.
 */
#include "flow/Hub/WorldManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/DefinedSkins.h"
#include "flow/Hub/HubElevator.h"
#include "flow/Hub/HubElevatorButton.h"
#include "flow/Hub/ILevelUnlock.h"
#include "flow/Hub/LevelDisplay.h"
#include "flow/Hub/LevelDisplayRobotHolder.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "level/CreditsBot.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(WorldManager);

namespace {

// Zero-based index into a world's door list.
constexpr int k_SixthDoor = 5;

GameSaveData* currentSave() {
  GameManager* game = GameManager::instance.get();
  return game ? game->GameData() : nullptr;
}

Hero* currentHero() {
  GameManager* game = GameManager::instance.get();
  return game ? game->hero.get() : nullptr;
}

}  // namespace

void WorldManager::Fields(engine::FieldIO& io) {
  io.Field("elevator", elevator);
  io.Field("worldRobotRequirements", worldRobotRequirements);
  io.Field("robotTemplate", robotTemplate);
}

// Rounds down rather than toward zero, so a height of 120 is floor 2 and a height of -3 is floor
// -1, not 0.
int WorldManager::FloorOf(float y) {
  return static_cast<int>(std::floor(y / static_cast<float>(SPACE_BETWEEN_FLOORS)));
}

// Needs allLevels to be filled, since the upper limit comes from floorCount(). With no hero, or no
// floors at all, the result is 0.
int WorldManager::HeroFloor() {
  const Hero* hero = currentHero();
  const int floor = hero ? FloorOf(hero->transform().position().y) : 0;
  const int last = std::max(0, floorCount() - 1);
  if (floor < 0 || floor > last) {
    const int clamped = std::clamp(floor, 0, last);
    engine::Log::Error("WorldManager: the hero stands on floor " + std::to_string(floor) +
                           ", which the hub does not have (0.." + std::to_string(last) + "); floor " +
                           std::to_string(clamped) + " is used",
                       this);
    return clamped;
  }
  return floor;
}

void WorldManager::Start() {
  engine::CameraRig* rig = engine::CameraRig::Find();
  if (rig) cinematics = rig->gameObject().GetComponent<engine::CameraCinematics>();

  // The order from here on matters: the doors must be gathered before floors can be counted, and
  // both floor members must be set before unlockOrAnimate compares them. It also sets the playback
  // order: bots first, then elevator buttons by world, then the doors of this floor.
  setupLevelDisplays();
  setupRobotUnlock();

  heroFloor_ = HeroFloor();
  // Without a camera rig the camera counts as being on the hero's floor, so unlocks can still be
  // queued.
  cameraFloor_ = rig ? FloorOf(rig->transform().position().y) : heroFloor_;

  for (int world = 0; world < floorCount(); ++world) setupWorld(world);

  if (HubElevator* car = elevator.get()) {
    car->SetFloor(heroFloor_);
    arrivedListener_ = car->OnArrivedAtFloor.Subscribe([this](int floor) { OnChangedFloor(floor); });
  } else {
    engine::Log::Error("WorldManager has no elevator", this);
  }

  setupLevelsInWorld(heroFloor_, true);

  if (unlockAnims.empty()) {
    showPending();
  } else {
    playUnlockAnimations();
    // Saved as soon as the sequence has begun, so the UNLOCKED flags set while queueing are handed
    // to the save without waiting for the sequence to finish.
    if (GameManager* game = GameManager::instance.get()) game->SaveGameData();
  }
}

// The listeners capture this, so they must be removed before the manager goes away. An id of 0
// means not subscribed.
void WorldManager::OnDestroy() {
  if (HubElevator* car = elevator.get(); car && arrivedListener_ != 0)
    car->OnArrivedAtFloor.Unsubscribe(arrivedListener_);
  arrivedListener_ = 0;
  if (engine::CameraCinematics* sequencer = cinematics.get()) {
    if (targetReachedListener_ != 0) sequencer->OnCinematicTargetReached.Unsubscribe(targetReachedListener_);
    if (finishedListener_ != 0) sequencer->OnCinematicFinished.Unsubscribe(finishedListener_);
  }
  targetReachedListener_ = 0;
  finishedListener_ = 0;
  // The hub may be left in the middle of the sequence, before onUnlocksFinished has given the
  // input back.
  if (Hero* hero = currentHero()) hero->EnableInputFromTemp();
  if (UIManager* ui = UIManager::instance.get()) ui->ToggleSkinReminder(false);
}

void WorldManager::setupLevelDisplays() {
  allLevels.clear();
  lastCompleteLevelDisplay = nullptr;
  GameManager* game = GameManager::instance.get();
  GameSaveData* save = currentSave();
  const int lastComplete = game ? game->LAST_COMPLETE_LEVEL_ID : -1;
  for (engine::Transform* child : transform().children()) {
    // A child without doors still gets an entry, so that the index in allLevels stays equal to the
    // world number.
    LevelList& list = allLevels.emplace_back();
    std::vector<LevelDisplay*> doors;
    child->gameObject().GetComponentsInChildren<LevelDisplay>(doors);
    for (LevelDisplay* door : doors) {
      // Doors without a level are left out, so the -1 used when there is no game manager cannot
      // match a door below. They also take no position in the list, on which the unlock rules
      // depend.
      if (door->LevelID == -1) continue;
      list.levels.emplace_back(door);
      if (save) {
        door->InitData(*this, GameDataExtensionMethods::GetOrCreateLevelRecord(*save, door->LevelID));
      } else {
        door->worldManager = this;
      }
      if (door->LevelID == lastComplete) lastCompleteLevelDisplay = door;
    }
  }
  if (!save) engine::Log::Error("WorldManager: no save is loaded; every door shows no record", this);
}

// Queues the rack of the last completed level when that level's door is in this hub and there are
// new bots to show.
void WorldManager::setupRobotUnlock() {
  GameManager* game = GameManager::instance.get();
  LevelDisplay* door = lastCompleteLevelDisplay.get();
  if (!door || !game || game->BOTS_TO_UNLOCK.empty()) return;
  if (LevelDisplayRobotHolder* rack = door->robotHolder.get()) unlockAnims.emplace_back(rack);
}

// Reads the save rather than the door's own copy of the record, which may be older. A missing door
// or save counts as not completed.
bool WorldManager::wasCompletedOnce(const LevelDisplay* door) {
  GameSaveData* save = currentSave();
  if (!door || !save) return false;
  return GameDataExtensionMethods::WasCompletedOnce(
      GameDataExtensionMethods::GetOrCreateLevelRecord(*save, door->LevelID));
}

// Opens the elevator button of a world. World 0 is open from the start; world 2, for example,
// needs the door at index 5 of world 1 to have been completed once. Otherwise the button is left
// as it is.
void WorldManager::setupWorld(int world) {
  HubElevator* car = elevator.get();
  if (!car) return;
  if (world < 0 || world >= static_cast<int>(car->callButtons.size())) {
    engine::Log::Error("WorldManager: the elevator has no call button for world " + std::to_string(world + 1), this);
    return;
  }
  HubElevatorButton* button = car->callButtons[static_cast<std::size_t>(world)].get();
  if (!button) return;
  if (world == 0) {
    button->SetLocked(false);
    return;
  }
  // The boss door of the world below: a world whose sixth level is missing keeps the next closed.
  const std::vector<engine::Ref<LevelDisplay>>& below = allLevels[static_cast<std::size_t>(world - 1)].levels;
  if (static_cast<int>(below.size()) <= k_SixthDoor || !wasCompletedOnce(below[k_SixthDoor].get())) return;
  const std::vector<engine::Ref<LevelDisplay>>& doors = allLevels[static_cast<std::size_t>(world)].levels;
  const LevelDisplay* firstDoor = doors.empty() ? nullptr : doors.front().get();
  if (!firstDoor) {
    // No record to remember the animation by: open without one.
    button->SetLocked(false);
    return;
  }
  // The button has no record of its own and borrows the flag of the world's first door. That flag
  // is free, because setupLevelsInWorld opens the first door without consulting it.
  unlockOrAnimate(*button, firstDoor->LevelID, true);
}

void WorldManager::unlockOrAnimate(ILevelUnlock& item, int flagLevelID, bool animate) {
  GameSaveData* save = currentSave();
  if (!save) {
    item.SetLocked(false);
    return;
  }
  LevelSaveData& record = GameDataExtensionMethods::GetOrCreateLevelRecord(*save, flagLevelID);
  // With camera and hero on different floors the flag stays unset, so the item opens now but can
  // still be animated on a later visit.
  if (record.UNLOCKED || cameraFloor_ != heroFloor_) {
    item.SetLocked(false);
    return;
  }
  record.UNLOCKED = true;
  if (!animate) {
    // A floor reached by the elevator: the sequence plays only at hub start, so it opens now.
    item.SetLocked(false);
    return;
  }
  // The item is not unlocked here; its PlayCinematicAnimation runs when the camera reaches it. The
  // reference is built from both the component and its interface pointer.
  if (auto* component = dynamic_cast<engine::Component*>(&item)) unlockAnims.emplace_back(component, &item);
}

// Applies the rules by door position. With doors 0 and 1 completed, the count is 2: doors 2 to 4
// open, while door 5 still waits for a count of 4 and enough bots. A door past index 5 has no rule
// and is not opened here.
void WorldManager::setupLevelsInWorld(int world, bool animate) {
  if (world < 0 || world >= floorCount()) return;
  const std::vector<engine::Ref<LevelDisplay>>& doors = allLevels[static_cast<std::size_t>(world)].levels;
  GameSaveData* save = currentSave();
  // Counted in a pass of its own, because the requirement shown on an early door must include
  // completions further along the floor.
  int completed = 0;
  for (const engine::Ref<LevelDisplay>& door : doors) {
    if (wasCompletedOnce(door.get())) ++completed;
  }
  const int totalBots = save ? GameDataExtensionMethods::GetTotalBots(*save) : 0;

  for (std::size_t i = 0; i < doors.size(); ++i) {
    LevelDisplay* door = doors[i].get();
    if (!door) continue;
    // Hands over the record again, since the door holds a copy that may have been taken before the
    // record changed.
    if (save) door->InitData(*this, GameDataExtensionMethods::GetOrCreateLevelRecord(*save, door->LevelID));
    door->InitVisuals();
    if (wasCompletedOnce(door)) {
      door->SetComplete();
      continue;
    }
    bool opens = false;
    if (i == 0) {
      door->SetLocked(false);
      continue;
    } else if (i == 1) {
      door->SetLevelCompleteRequirement(1, completed);
      opens = wasCompletedOnce(doors[0].get());
    } else if (i <= 4) {
      door->SetLevelCompleteRequirement(2, completed);
      // Door 1 itself opens after door 0, so completing it normally means the two levels shown as
      // required are done.
      opens = wasCompletedOnce(doors[1].get());
    } else if (i == k_SixthDoor) {
      door->SetLevelCompleteRequirement(4, completed);
      if (world < static_cast<int>(worldRobotRequirements.size())) {
        const int required = worldRobotRequirements[static_cast<std::size_t>(world)];
        door->SetBotRequirement(required, totalBots);
        // Bots are counted across the whole save, levels only within this world.
        opens = completed >= 4 && totalBots >= required;
      } else {
        engine::Log::Error("WorldManager has no bot requirement for world " + std::to_string(world + 1) +
                               "; its sixth door stays locked",
                           this);
      }
    }
    if (opens) unlockOrAnimate(*door, door->LevelID, animate);
  }
}

// Reuses the first inactive figure, or makes a new one. The figure is not activated here, so a
// caller must activate a reused one before asking again or it gets the same one back. With three
// pooled figures after a reset, the fourth request creates one.
CreditsBot* WorldManager::GetOrCreateBot() {
  if (!botPoolExhausted) {
    for (const engine::Ref<CreditsBot>& figure : botPool) {
      CreditsBot* bot = figure.get();
      if (bot && !bot->gameObject().activeSelf()) return bot;
    }
  }
  if (!robotTemplate.valid()) {
    engine::Log::Error("WorldManager has no robotTemplate; the racks show no bots", this);
    return nullptr;
  }
  engine::GameObject* made = engine::World::Instantiate(robotTemplate, &gameObject());
  CreditsBot* bot = made ? made->GetComponent<CreditsBot>() : nullptr;
  if (!bot) {
    engine::Log::Error("WorldManager: the robotTemplate '" + robotTemplate.path() + "' has no CreditsBot", this);
    if (made) engine::World::Destroy(made);
    return nullptr;
  }
  botPool.emplace_back(bot);
  // Having to create one means no free figure was found, so later calls skip the search until
  // resetBotPool.
  botPoolExhausted = true;
  return bot;
}

void WorldManager::resetBotPool() {
  for (const engine::Ref<CreditsBot>& figure : botPool) {
    if (CreditsBot* bot = figure.get()) bot->gameObject().SetActive(false);
  }
  if (!botPool.empty()) botPoolExhausted = false;
}

// Figures are released first so the new floor can reuse them. Setting both floors to the same
// value lets unlockOrAnimate record the unlocks made here.
void WorldManager::OnChangedFloor(int floor) {
  resetBotPool();
  heroFloor_ = floor;
  cameraFloor_ = floor;
  setupLevelsInWorld(floor, false);
}

void WorldManager::playUnlockAnimations() {
  // Camera stops and queue entries stay index for index.
  std::erase_if(unlockAnims, [](const engine::Ref<ILevelUnlock>& item) { return !item; });
  playingUnlocks_ = true;
  if (Hero* hero = currentHero()) hero->DisableInputTemp(InputData::INPUT_TYPE_ALL);
  if (UIManager* ui = UIManager::instance.get()) ui->ShowLetterBox();

  engine::CameraCinematics* sequencer = cinematics.get();
  // Without a camera sequence the items still play, and finishing directly gives back the input
  // and removes the letterbox.
  if (!sequencer) {
    engine::Log::Warning("WorldManager: the camera has no cinematics; the unlocks play at once", this);
    for (const engine::Ref<ILevelUnlock>& item : unlockAnims) {
      if (ILevelUnlock* unlock = item.get()) unlock->PlayCinematicAnimation();
    }
    onUnlocksFinished();
    return;
  }
  sequencer->cinematicTargets.clear();
  for (const engine::Ref<ILevelUnlock>& item : unlockAnims) {
    if (ILevelUnlock* unlock = item.get())
      sequencer->AddCinematicTarget(unlock->GetCinematicTarget(), k_CinematicEaseIn, unlock->GetHoldDuration(), 1.0f,
                                    engine::Ease::InOutSine);
  }
  // Both listeners are attached before Play so that no stop is missed. The index of a camera stop
  // is used directly as the index into unlockAnims, so the queue must not change while the
  // sequence runs.
  targetReachedListener_ = sequencer->OnCinematicTargetReached.Subscribe([this](int index) {
    if (index < 0 || index >= static_cast<int>(unlockAnims.size())) return;
    if (ILevelUnlock* unlock = unlockAnims[static_cast<std::size_t>(index)].get()) unlock->PlayCinematicAnimation();
  });
  finishedListener_ = sequencer->OnCinematicFinished.Subscribe([this] { onUnlocksFinished(); });
  sequencer->Play();
}

// Pending notices are handled before the hero can move again.
void WorldManager::onUnlocksFinished() {
  playingUnlocks_ = false;
  if (UIManager* ui = UIManager::instance.get()) ui->HideLetterBox();
  showPending();
  if (Hero* hero = currentHero()) hero->EnableInputFromTemp();
}

// Also called directly from Start when nothing was queued, so notices do not depend on an unlock
// having played.
void WorldManager::showPending() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleSkinReminder(!DefinedSkins::SkinsToAnimateUnlock.empty());
  if (NotificationsController* notifications = ui->Notifications.get()) notifications->HandlePending();
}
