#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "flow/DefinedAchievements.h"
#include "flow/Managers/GameState.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Model/SettingsData.h"
#include "foundation/SaveManager.h"
#include "foundation/Util/SceneReference.h"
#include "services/AchievementSystem/IAchievementSystem.h"
#include "services/LeaderboardSystem/ILeaderboardSystem.h"

namespace engine {
class CharacterSimulation;
class InputPlayer;
struct ControllerStatusChangedEventArgs;
struct Scene;
}  // namespace engine

class DefinedSkins;
class Health;
class Hero;
class LevelManager;

// The persistent owner of the running game: the hero, the save manager and the online
// services. It decides the game state after every scene load, changes scenes behind a fade,
// pauses and resumes, and steps the manual tweens and the character simulation first in every
// physics step. It also holds the state of the level run in progress, which survives the
// reloads after each death. Everything else reaches it through instance.
class GameManager : public engine::Component {
 public:
  using AchievementSystem =
      Velmora::IAchievementSystem<DefinedAchievements::ID, DefinedAchievements::UnlockType>;

  // Its physics step runs before every other component's.
  static constexpr int ExecutionOrder = -100000;
  static constexpr float k_PauseDebounceSeconds = 0.1f;
  static constexpr float k_SceneFadeInSeconds = 0.5f;
  static constexpr float k_QuitFadeSeconds = 1.0f;
  static constexpr float k_RefusedLoadFadeSeconds = 0.25f;

  // Designer-set on the manager's template.
  engine::Template HeroTemplate;
  SceneReference startScreenScene;
  SceneReference hubScene;
  SceneReference levelCompleteScene;
  SceneReference introCinematicScene;
  SceneReference outroCinematicScene;
  std::string togglePauseSound;

  static engine::Ref<GameManager> instance;

  engine::Ref<Hero> hero;

  // The level run in progress.
  std::vector<int> RobotIDs;  // kept sorted
  int CHECKPOINT_INDEX = -1;
  std::optional<LevelSaveData> CHECKPOINT_STATS;  // none until the run state is first cleared
  std::vector<std::string> LevelFlags;
  std::optional<std::string> LastDeathHazard;

  engine::Event<bool> OnTogglePause;      // true: paused
  engine::Event<int> OnCheckpointLoaded;  // the checkpoint index the level set-up placed the hero at

  // Handed from the results to the hub.
  int LAST_COMPLETE_LEVEL_ID = -1;
  std::vector<int> BOTS_TO_UNLOCK;

  float LevelTime = 0.0f;
  int DeathCount = 0;
  int GrappleCount = 0;

  ::GameState GameState = ::GameState::InMenu;
  bool GameIsPaused = false;

  engine::InputPlayer* InputPlayer = nullptr;  // player 0, taken by InitGame; the input system owns it
  engine::Ref<DefinedSkins> definedSkins;
  engine::Ref<::LevelManager> LevelManager;  // the current scene's level controller, or none
  Velmora::SaveManager SaveManager;
  std::unique_ptr<Velmora::ILeaderboardSystem> leaderboardSystem;
  std::unique_ptr<AchievementSystem> achievementSystem;
  engine::Ref<engine::CharacterSimulation> characterSimulation;
  float pauseTime = 0.0f;

  GameManager();
  ~GameManager() override;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  // Read-only views.
  GameSaveData* GameData();  // none while no slot is loaded
  // The settings in force; new settings while none are loaded.
  const SettingsData& Settings() const;
  const SceneReference& Hub() const { return hubScene; }
  static std::string Version();

  // Once, from the splash screen, after the manager objects exist.
  void InitGame();

  // Scene changes behind a fade to opaque on unscaled time.
  engine::Task<void> LoadLevel(int levelIndex, float transitionTime);
  engine::Task<void> LoadLevel(const SceneReference& sceneRef, float transitionTime);
  void TogglePause(bool isPaused);
  float GameSpeed() const { return gameSpeed_; }
  // Clamped to 0..10; the time scale follows and the physics step is 0.02 s times it. Paused
  // exactly when the value given is 0.
  void SetGameSpeed(float value);
  void QuitApplication();
  // Back to the title screen with no save loaded.
  engine::Task<void> Reset(float transitionTime);

  // Counts every scene change started (LoadLevel and Reset); a routine that waits can tell
  // whether another change began meanwhile.
  std::uint64_t sceneChangeCount() const { return sceneChangeCount_; }

  // Level run (GameManagerLevelRun.cpp).
  void ClearCheckpointData(int levelID);
  void SaveGameData();
  void SaveLevelRecordsOnCompleted(int completedLevelId, const LevelSaveData& newRecords);
  engine::Routine OnPlayerDeath();
  void RestartFromCheckpoint();
  void RestartLevel();

 private:
  void OnSceneWasLoaded(const engine::Scene& scene);
  void InitScene();
  void InitLevelScene();
  void OnControllerConnected(const engine::ControllerStatusChangedEventArgs& args);
  void OnControllerDisconnected(const engine::ControllerStatusChangedEventArgs& args);
  void onApplicationFocusChange(bool focused);
  bool isPlaying() const { return GameState == ::GameState::InHub || GameState == ::GameState::InLevel; }
  void setCursorLocked(bool locked);
  void installHooks();
  bool anyMapEnabled(int categoryId) const;
  void onSceneLoadRefused(int buildIndex);

  float gameSpeed_ = 0.0f;
  // The load this manager faded out for, and which controls were on before it (put back if the
  // scene is refused).
  int loadAwaited_ = -1;
  bool uiMapsBeforeLoad_ = false;
  bool gameplayMapsBeforeLoad_ = false;
  std::uint64_t sceneChangeCount_ = 0;
  bool isInstance_ = false;
  std::vector<engine::Subscription> subscriptions_;
  // The hero's health may go first, so its subscription is kept by id beside a weak handle.
  engine::Ref<Health> heroHealth_;
  engine::Event<>::Id heroDeathSubscription_ = 0;
};
