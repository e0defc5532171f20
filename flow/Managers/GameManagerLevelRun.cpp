// The level-run half of the game manager: the run state's clear, the saves, the merge of a
// finished run into the level's record, the death routine and the restarts.
#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputPlayer.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "ui/UIManager.h"

namespace {

constexpr float k_DeathWaitSeconds = 1.0f;
constexpr float k_RestartTransitionSeconds = 0.5f;

int activeSceneIndex() { return engine::SceneManager::Get().GetActiveScene().buildIndex; }

}  // namespace

void GameManager::ClearCheckpointData(int levelID) {
  if (levelID == -1) levelID = activeSceneIndex();

  LastDeathHazard.reset();
  LevelTime = 0.0f;
  DeathCount = 0;
  GrappleCount = 0;
  LevelFlags.clear();
  CHECKPOINT_INDEX = -1;

  LevelSaveData stats(levelID);
  GameDataExtensionMethods::Reset(stats);
  if (GameSaveData* save = GameData()) {
    stats.ROBOT_IDS = GameDataExtensionMethods::GetOrCreateLevelRecord(*save, levelID).ROBOT_IDS;
  } else {
    engine::Log::Error("[GameManager] ClearCheckpointData(" + std::to_string(levelID) +
                       ") without a loaded save: the run starts with no rescued bots");
  }
  CHECKPOINT_STATS = std::move(stats);
}

void GameManager::SaveGameData() {
  if (achievementSystem) achievementSystem->EvaluateAchievements(DefinedAchievements::UnlockType::OnSave);
  if (DefinedSkins* skins = definedSkins.get()) skins->EvaluateSkinUnlocks();
  SaveManager.Save();
}

void GameManager::SaveLevelRecordsOnCompleted(int completedLevelId, const LevelSaveData& newRecords) {
  GameSaveData* save = GameData();
  if (!save) {
    engine::Log::Error("[GameManager] cannot merge the results of level " + std::to_string(completedLevelId) +
                       ": no save is loaded");
    return;
  }
  LevelSaveData& record = GameDataExtensionMethods::GetOrCreateLevelRecord(*save, completedLevelId);

  if (record.TIME == -1.0f || newRecords.TIME < record.TIME) record.TIME = newRecords.TIME;
  if (record.GRAPPLES == -1 || newRecords.GRAPPLES < record.GRAPPLES) record.GRAPPLES = newRecords.GRAPPLES;
  if (record.DEATHS == -1 || newRecords.DEATHS < record.DEATHS) record.DEATHS = newRecords.DEATHS;

  LAST_COMPLETE_LEVEL_ID = completedLevelId;

  std::vector<int> runBots = newRecords.ROBOT_IDS;
  std::sort(runBots.begin(), runBots.end());
  runBots.erase(std::unique(runBots.begin(), runBots.end()), runBots.end());
  std::vector<int> held = record.ROBOT_IDS;
  std::sort(held.begin(), held.end());
  held.erase(std::unique(held.begin(), held.end()), held.end());

  BOTS_TO_UNLOCK.clear();
  std::set_difference(runBots.begin(), runBots.end(), held.begin(), held.end(),
                      std::back_inserter(BOTS_TO_UNLOCK));

  std::vector<int> merged;
  std::set_union(held.begin(), held.end(), runBots.begin(), runBots.end(), std::back_inserter(merged));
  record.ROBOT_IDS = std::move(merged);
  record.COMPLETED_COUNT += 1;

  SaveGameData();
}

engine::Routine GameManager::OnPlayerDeath() {
  DeathCount += 1;
  if (InputPlayer) InputPlayer->SetAllMapsEnabled(false);
  if (UIManager* ui = UIManager::instance.get()) ui->HideAll();
  // Resumed, so the gameplay maps are on during the wait.
  TogglePause(false);
  if (GameSaveData* save = GameData()) {
    save->TOTAL_DEATHS += 1;
  } else {
    engine::Log::Error("[GameManager] the hero died without a loaded save; the death is not stored");
  }
  if (achievementSystem) achievementSystem->EvaluateAchievements(DefinedAchievements::UnlockType::OnDeath);
  SaveManager.Save();

  // A scene change started during the wait (leaving the level from the pause screen, a return to
  // the title) has the last word: the reload would cut it off.
  const std::uint64_t changesAtDeath = sceneChangeCount();
  co_await engine::WaitForSeconds{k_DeathWaitSeconds};
  if (sceneChangeCount() != changesAtDeath) {
    engine::Log::Info(
        "[GameManager] a scene change started after the death; the checkpoint reload is dropped");
    co_return;
  }
  RestartFromCheckpoint();
}

void GameManager::RestartFromCheckpoint() {
  if (InputPlayer) InputPlayer->SetAllMapsEnabled(false);
  LoadLevel(activeSceneIndex(), k_RestartTransitionSeconds);
}

void GameManager::RestartLevel() {
  // Once the exit is reached the run is final and its results are on the way: clearing it now
  // would hand the results screen an empty run to merge (a best time of 0 s).
  if (::LevelManager* level = LevelManager.get();
      level && CHECKPOINT_INDEX >= 0 && CHECKPOINT_INDEX + 1 == static_cast<int>(level->Checkpoints.size())) {
    engine::Log::Info("[GameManager] the level exit was reached; the level restart is ignored");
    return;
  }
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopAllSounds();
  TogglePause(false);
  if (Hero* current = hero.get()) {
    if (Health* health = current->health.get()) health->Hurt(health->currentHealth(), true);
  }
  ClearCheckpointData(-1);
}
