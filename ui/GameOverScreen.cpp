#include "ui/GameOverScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/input/InputPlayer.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"

ENGINE_REGISTER_COMPONENT(GameOverScreen);

namespace {
constexpr float k_ContinueTransitionSeconds = 0.5f;
}

void GameOverScreen::Fields(engine::FieldIO& /*io*/) {}

void GameOverScreen::RegisterOperations(engine::OperationTable<GameOverScreen>& ops) {
  ops.Add("ContinueToHub", &GameOverScreen::ContinueToHub);
}

void GameOverScreen::Awake() {
  GameManager* manager = GameManager::instance.get();
  if (!manager || !manager->CHECKPOINT_STATS) {
    engine::Log::Error("[GameOverScreen] there is no finished run to merge", this);
    return;
  }
  // A copy: clearing the run state below replaces the statistics.
  const LevelSaveData run = *manager->CHECKPOINT_STATS;
  manager->SaveLevelRecordsOnCompleted(run.SCENE_ID, run);
  manager->ClearCheckpointData(run.SCENE_ID);
}

void GameOverScreen::Update() {
  GameManager* manager = GameManager::instance.get();
  if (continued_ || !manager || !manager->InputPlayer) return;
  if (manager->InputPlayer->GetButtonDown(InputConsts::Action::UISubmit)) ContinueToHub();
}

void GameOverScreen::ContinueToHub() {
  GameManager* manager = GameManager::instance.get();
  if (continued_ || !manager) return;
  continued_ = true;
  manager->LoadLevel(manager->hubScene, k_ContinueTransitionSeconds);
}
