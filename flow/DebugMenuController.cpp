/*
 * Shows a text window of live game data and runs debug commands from single keys while that window
 * is open. Each frame finds the hero if needed, handles the toggle key, rewrites the text and then
 * runs at most one command, so a command's effect shows in the next frame's text. Commands that
 * change progress fetch the loaded save through one helper, edit its records in place and then ask
 * the game manager to write it. In a level some of them act on that level alone; elsewhere they
 * cover each scene in the build.
 */
#include "flow/DebugMenuController.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/character/CharacterActor.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/text/Text.h"
#include "flow/Achievement.h"
#include "flow/DefinedAchievements.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "hero/States/AState.h"
#include "hero/States/StateMachine.h"
#include "level/CollectableRobot.h"

using Velmora::DebugMenuController;
ENGINE_REGISTER_COMPONENT(DebugMenuController);

namespace Velmora {
namespace {

// The buffer fits the longest finite float: a sign, 39 digits, the point, two decimals and the
// terminator make 44 characters.
std::string twoDecimals(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string pairText(float x, float y) { return twoDecimals(x) + ", " + twoDecimals(y); }

std::string stateName(const engine::Ref<AState>& state) { return state ? state->TypeName() : "None"; }

bool keyDown(int scanCode) {
  const engine::InputSystem* input = engine::InputSystem::Get();
  return input && input->GetRawKeyDown(scanCode);
}

bool shiftHeld() {
  const engine::InputSystem* input = engine::InputSystem::Get();
  return input && (input->GetRawKey(SDL_SCANCODE_LSHIFT) || input->GetRawKey(SDL_SCANCODE_RSHIFT));
}

const char* trueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// The hero is left out of the fields because it is taken from the game manager at run time.
void DebugMenuController::Fields(engine::FieldIO& io) {
  io.Field("debugWindow", debugWindow);
  io.Field("debugText", debugText);
}

// The manager may not exist yet, in which case the hero stays empty and Update tries again.
void DebugMenuController::Start() {
  if (GameManager* manager = GameManager::instance.get()) hero = manager->hero;
  if (engine::GameObject* window = debugWindow.get()) window->SetActive(false);
}

bool DebugMenuController::windowShown() const {
  const engine::GameObject* window = debugWindow.get();
  return window && window->activeSelf();
}

// Stricter than the hero reference itself: a hero whose object is inactive counts as none. The
// window text and the landing on close use this, while the key commands take the hero directly.
Hero* DebugMenuController::activeHero() const {
  Hero* figure = hero.get();
  return figure && figure->gameObject().activeInHierarchy() ? figure : nullptr;
}

void DebugMenuController::Update() {
  // Runs even while the window is closed, so the hero is picked up again whenever the reference
  // has become empty.
  if (!hero) {
    if (GameManager* manager = GameManager::instance.get()) hero = manager->hero;
  }
  if (keyDown(SDL_SCANCODE_GRAVE)) toggleWindow();
  // The press that opens the window passes this test in the same frame, so the text is fresh when
  // the window first appears. Command keys do nothing while it is closed.
  if (!windowShown()) return;
  if (engine::Text* text = debugText.get()) text->SetText(WindowText());
  runKeyCommand();
}

void DebugMenuController::toggleWindow() {
  engine::GameObject* window = debugWindow.get();
  if (!window) return;
  window->SetActive(!window->activeSelf());
  // Free flight is a tool of the open window: closing the window lands the hero. (The engine
  // has no developer console to hide.)
  if (!window->activeSelf()) {
    if (Hero* figure = activeHero()) figure->SetNoClipMode(false);
  }
}

// Labels carry their own tabs and line breaks, and the loop at the end only joins label, value and
// a newline. A velocity of 1.5 and -2 gives "Velocity:", a tab and "1.50, -2.00". Without an
// active hero only the time scale and the level time are listed.
std::string DebugMenuController::WindowText() const {
  KeyValueList<std::string, std::string> list;
  if (const Hero* figure = activeHero()) {
    const engine::CharacterActor* actor = figure->controller();
    list.Add("COLLISIONS:\n", actor ? actor->ContactsText() : "none");
    list.Add("MOVEMENT:", "");
    list.Add("Velocity:\t", pairText(figure->velocity.x, figure->velocity.y));
    const StateMachine* machine = figure->stateMachine.get();
    list.Add("Last State:\t", machine ? stateName(machine->previousState) : "None");
    list.Add("Current State:\t", machine ? stateName(machine->currentState) : "None");
    std::string animation;
    // Track 0 may have no entry, for example when nothing is playing; the animation line then
    // stays, with an empty value.
    if (const engine::SkeletonAnimation* skeleton = figure->skeleton.get(); skeleton && skeleton->state()) {
      if (const auto entry = skeleton->state()->GetCurrent(0)) animation = entry->animationName();
    }
    list.Add("Animation:\t", animation);
    list.Add("\nINPUT:\n", figure->inputData.ToString());
    const engine::Vector3 at = figure->transform().position();
    list.Add("Position:\t", pairText(at.x, at.y));
  }
  list.Add("Time Scale:\t", twoDecimals(engine::Time::timeScale()));
  const GameManager* manager = GameManager::instance.get();
  list.Add("Level Time:\t", twoDecimals(manager ? manager->LevelTime : 0.0f));

  std::string text;
  for (const auto& [key, value] : list.pairs()) {
    text += key;
    text += value;
    text += '\n';
  }
  return text;
}

// One chain, so two keys pressed in the same frame run only the earlier branch. Each command looks
// up the manager, hero or save it needs and checks it for itself; the manager fetched here serves
// the restart alone.
void DebugMenuController::runKeyCommand() {
  GameManager* manager = GameManager::instance.get();
  if (keyDown(SDL_SCANCODE_TAB)) {
    if (manager) manager->RestartFromCheckpoint();
  } else if (keyDown(SDL_SCANCODE_G)) {
    toggleGodMode();
  } else if (keyDown(SDL_SCANCODE_N)) {
    toggleFreeFlight();
  } else if (keyDown(SDL_SCANCODE_K)) {
    killHero();
  } else if (keyDown(SDL_SCANCODE_BACKSLASH)) {
    unlockEverything();
  } else if (keyDown(SDL_SCANCODE_RIGHTBRACKET)) {
    getAllBots();
  } else if (keyDown(SDL_SCANCODE_LEFTBRACKET)) {
    unlockRandomAchievement();
  } else if (keyDown(SDL_SCANCODE_Z)) {
    zeroDeaths();
  } else if (keyDown(SDL_SCANCODE_MINUS)) {
    // From a speed of 1.00 the plain key gives 0.90, and with shift held 0.99.
    changeGameSpeed(-(shiftHeld() ? k_FineSpeedStep : k_SpeedStep), "DEBUG: Lower Time Scale");
  } else if (keyDown(SDL_SCANCODE_EQUALS)) {
    changeGameSpeed(shiftHeld() ? k_FineSpeedStep : k_SpeedStep, "DEBUG: Raise Time Scale");
  } else if (keyDown(SDL_SCANCODE_0)) {
    resetGameSpeed();
  } else {
    // SDL numbers the digit row 1..9 then 0.
    for (int number = 1; number <= k_CheckpointKeys; ++number) {
      // Number 1 maps to the scan code of key 1, and number 9 to the one eight places on, which is
      // key 9. Key 0 follows it and is already taken by the speed reset above.
      if (keyDown(SDL_SCANCODE_1 + number - 1)) {
        goToCheckpoint(number);
        break;
      }
    }
  }
}

// The caller must stop on null, since both a missing manager and a manager without a save end up
// here. The command text is used only in the log line.
GameSaveData* DebugMenuController::saveFor(const char* command) const {
  GameManager* manager = GameManager::instance.get();
  GameSaveData* save = manager ? manager->GameData() : nullptr;
  if (!save) engine::Log::Info(std::string("DEBUG: no save is loaded, so \"") + command + "\" does nothing");
  return save;
}

bool DebugMenuController::inPlay(const GameManager& manager) const {
  return manager.GameState == GameState::InHub || manager.GameState == GameState::InLevel;
}

// Works through the hero reference, so it can also switch the flag on a hero that is inactive at
// the moment.
void DebugMenuController::toggleGodMode() {
  Hero* figure = hero.get();
  Health* health = figure ? figure->health.get() : nullptr;
  if (!health) return;
  health->GOD_MODE = !health->GOD_MODE;
  engine::Log::Info(std::string("DEBUG: God Mode: ") + trueFalse(health->GOD_MODE));
}

void DebugMenuController::toggleFreeFlight() {
  if (Hero* figure = hero.get()) figure->SetNoClipMode(!figure->NoClipMode());
}

void DebugMenuController::killHero() {
  Hero* figure = hero.get();
  Health* health = figure ? figure->health.get() : nullptr;
  // Leaves a dead hero alone, so that one death is not dealt twice.
  if (!health || !health->isAlive()) return;
  // A death outside play would start the death routine, which counts the death into the save.
  const GameManager* manager = GameManager::instance.get();
  if (!manager || !inPlay(*manager)) {
    engine::Log::Info("DEBUG: Kill works only in the hub and in levels; nothing done");
    return;
  }
  if (!saveFor("Kill")) return;
  // The damage is exactly the health left: with 3 points remaining, this deals 3. Going through
  // Hurt lets the death take the same path as other damage dealt with that call.
  health->Hurt(health->currentHealth());
}

void DebugMenuController::unlockEverything() {
  GameSaveData* save = saveFor("Unlock Everything");
  if (!save) return;
  const int scenes = engine::BuildSettings::SceneCount();
  // Level records are keyed by the scene's build index, so this also creates records for scenes in
  // the build that are not levels.
  for (int index = 0; index < scenes; ++index) {
    LevelSaveData& record = GameDataExtensionMethods::GetOrCreateLevelRecord(*save, index);
    record.UNLOCKED = true;
    // Raises 0 to 1, so the level counts as completed, but keeps a higher count: 4 stays 4.
    record.COMPLETED_COUNT = std::max(record.COMPLETED_COUNT, 1);
  }
  // The instance needs no check here, because saveFor returns a save only when it has found a
  // manager.
  GameManager::instance->SaveGameData();
  engine::Log::Info("DEBUG: Unlock Everything!");
}

void DebugMenuController::getAllBots() {
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  // In a level the robots themselves are collected, so the running level sees it happen. Elsewhere
  // there are no robots to collect and the save is edited directly.
  if (manager->GameState == GameState::InLevel) {
    if (LevelManager* level = manager->LevelManager.get()) {
      for (const engine::Ref<CollectableRobot>& robot : level->Robots) {
        // Skips empty references and robots already grappled, which would otherwise be collected a
        // second time.
        if (robot && !robot->wasGrappled) robot->onBotCollected();
      }
    }
  } else {
    GameSaveData* save = saveFor("Get the bots");
    if (!save) return;
    const int scenes = engine::BuildSettings::SceneCount();
    for (int index = 0; index < scenes; ++index) {
      LevelSaveData& record = GameDataExtensionMethods::GetOrCreateLevelRecord(*save, index);
      // Cleared first, so a partly filled list does not end up with duplicates. Each record then
      // holds the ids from 0 to BOTS_PER_LEVEL - 1, and its size matches the achievement rules
      // that compare it with that constant.
      record.ROBOT_IDS.clear();
      for (int bot = 0; bot < Constants::BOTS_PER_LEVEL; ++bot) record.ROBOT_IDS.push_back(bot);
    }
    manager->SaveGameData();
  }
  engine::Log::Info("DEBUG: Get the bots!");
}

void DebugMenuController::unlockRandomAchievement() {
  GameManager* manager = GameManager::instance.get();
  GameSaveData* save = saveFor("Get random achievement");
  if (!save || !manager) return;
  std::vector<DefinedAchievements::ID> locked;
  for (const Achievement& row : DefinedAchievements::list) {
    const int id = static_cast<int>(row.achievementID);
    if (save->UNLOCKED_ACHIEVEMENTS.Contains(id)) continue;
    // An id listed in two rows is taken once, which gives each locked achievement the same chance.
    if (std::find(locked.begin(), locked.end(), row.achievementID) == locked.end()) locked.push_back(row.achievementID);
  }
  // Has to return before the draw: on an empty list, size() - 1 would wrap round to the largest
  // size_t and the index would be out of range.
  if (locked.empty()) {
    engine::Log::Info("DEBUG: All achievements already unlocked");
    return;
  }
  const auto pick = std::uniform_int_distribution<std::size_t>(0, locked.size() - 1)(random_);
  const DefinedAchievements::ID id = locked[pick];
  if (manager->achievementSystem) manager->achievementSystem->UnlockAchievement(id);
  engine::Log::Info("DEBUG: Get random achievement " + std::string(DefinedAchievements::NameOf(id)));
}

void DebugMenuController::zeroDeaths() {
  GameManager* manager = GameManager::instance.get();
  GameSaveData* save = saveFor("Get zero deaths");
  if (!save || !manager) return;
  if (manager->GameState == GameState::InLevel) {
    // The active scene's build index is the key of the current level's record, so other levels
    // keep their deaths.
    const int active = engine::SceneManager::Get().GetActiveScene().buildIndex;
    GameDataExtensionMethods::GetOrCreateLevelRecord(*save, active).DEATHS = 0;
  } else {
    const int scenes = engine::BuildSettings::SceneCount();
    for (int index = 0; index < scenes; ++index)
      GameDataExtensionMethods::GetOrCreateLevelRecord(*save, index).DEATHS = 0;
  }
  // One write after all the edits, rather than one for each record.
  manager->SaveGameData();
  engine::Log::Info("DEBUG: Get zero deaths!");
}

void DebugMenuController::changeGameSpeed(float delta, const char* message) {
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  // Steps add up from the current speed: three plain presses of minus take 1.0 to about 0.7.
  manager->SetGameSpeed(manager->GameSpeed() + delta);
  engine::Log::Info(message);
}

void DebugMenuController::resetGameSpeed() {
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  // Sets the value outright instead of stepping back, so rounding gathered from repeated steps is
  // dropped too.
  manager->SetGameSpeed(1.0f);
  engine::Log::Info("DEBUG: Reset Time Scale");
}

void DebugMenuController::goToCheckpoint(int number) {
  GameManager* manager = GameManager::instance.get();
  Hero* figure = hero.get();
  // The checkpoints belong to the level manager, so both a game in play and a level manager are
  // needed before the hero is moved.
  if (!manager || !figure || !inPlay(*manager)) return;
  LevelManager* level = manager->LevelManager.get();
  if (!level) return;
  // The size becomes an int before 1 is taken off; an empty list then gives -1 and not a huge
  // unsigned value.
  const int last = static_cast<int>(level->Checkpoints.size()) - 1;
  // Keys count from 1 and checkpoints from 0. With four checkpoints, key 2 gives index 1, and key
  // 9 asks for 8 but is held to 3, the last one.
  const int index = std::max(0, std::min(number - 1, last));
  figure->TeleportToPosition(level->GetCheckpointPosition(index));
  engine::Log::Info("DEBUG: Go to checkpoint " + std::to_string(number - 1));
}

}  // namespace Velmora
