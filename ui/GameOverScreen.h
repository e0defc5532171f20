#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/Sequence.h"
#include "foundation/Util/SceneReference.h"

namespace engine {
class CanvasGroup;
class GameObject;
class LocalizedText;
class Selectable;
class SkeletonAnimation;
class Text;
}  // namespace engine

class LeaderboardUI;
class LevelSaveData;

// The level results: when the scene is made it reports the run's time to the leaderboard,
// shows the run's values with a mark beside each one that beats the stored record, merges the
// run into the save and clears the run. The rescued bots walk across behind the hero; the
// buttons continue to the hub (or, after the last level, the credits) or replay the level.
class GameOverScreen : public engine::Component {
 public:
  static constexpr float k_TransitionSeconds = 0.5f;
  static constexpr float k_BotSpacing = 4.5f;
  static constexpr float k_WalkSpeed = 16.0f;          // world units per second
  static constexpr float k_WalkStartOffset = 4.0f;     // left of the view's bottom-left corner
  static constexpr float k_WalkEndOffset = 40.0f;      // past the view's right edge
  static constexpr float k_WalkDelaySeconds = 1.0f;

  engine::Ref<engine::Selectable> firstSelectedButton;
  engine::Ref<engine::LocalizedText> levelTitle;
  engine::Template botTemplate;
  engine::Ref<engine::SkeletonAnimation> heroRenderer;
  engine::Ref<engine::GameObject> mekraSkinHoverEffect;
  engine::Ref<LeaderboardUI> leaderboardUI;
  SceneReference CreditsScene;
  std::vector<engine::Ref<engine::CanvasGroup>> objectsToAnimate;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> grappleCountText;
  engine::Ref<engine::Text> deathsText;
  engine::Ref<engine::Text> robotsSavedText;
  engine::Ref<engine::GameObject> timeRecordText;
  engine::Ref<engine::GameObject> grappleRecordText;
  engine::Ref<engine::GameObject> deathsRecordText;

  // Run time.
  bool isLastLevel = false;
  engine::Ref<engine::Text> titleMesh;
  engine::Sequence openSeq;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<GameOverScreen>& ops);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ContinueToHub();
  void ReplayLevel();

 private:
  void fillScreen(const LevelSaveData& stored, const LevelSaveData& run);
  void playOpening();
  void spawnBots(const std::vector<int>& botIndices);
  void dressHero();
  void walkHero();
  void onControllerTypeChanged();

  int sceneId_ = -1;  // the completed level's build index; -1 when there was no run
  bool leaving_ = false;  // a button has been taken: the scene is on its way out
  unsigned long long controllerTypeSubscription_ = 0;
};
