#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "flow/Hub/ILevelUnlock.h"
#include "foundation/Model/LevelSaveData.h"
#include "foundation/Util/SceneReference.h"

namespace engine {
class Collider2D;
class GameObject;
class LocalizedText;
class ShapeRenderer;
class Text;
}  // namespace engine
class AnchorSwitch;
class Hero;
class LevelDisplayRobotHolder;
class WorldManager;

// One hub door: the level behind it, its screen (locked with what is still missing, open, or
// complete with the record's best values) and its bot rack. Hooking the entry anchor swings the
// leaves open; walking into the doorway enters the level. The frame's three looks are colours
// of its vector shape.
class LevelDisplay : public engine::Component, public ILevelUnlock {
 public:
  static constexpr float k_EnterTransitionSeconds = 0.5f;
  static constexpr float k_EnterRiseSpeed = 12.0f;
  static constexpr float k_RobotBelowLight = 3.4f;
  static constexpr float k_RobotWaitAbove = 4.0f;
  static constexpr float k_TubeStartAbove = 24.0f;

  SceneReference scene;
  engine::Ref<engine::ShapeRenderer> frameSpriteRenderer;
  engine::Color frameLockedSprite{0.30f, 0.34f, 0.42f, 1.0f};
  engine::Color frameUnlockedSprite{0.37f, 0.51f, 0.67f, 1.0f};
  engine::Color frameCompleteSprite{0.92f, 0.80f, 0.55f, 1.0f};
  engine::Ref<engine::GameObject> doorLeft;
  engine::Ref<engine::GameObject> doorRight;
  engine::Ref<engine::Collider2D> doorCollider;
  engine::Ref<engine::ShapeRenderer> glowSprite;
  engine::Ref<AnchorSwitch> entryAnchor;
  engine::Ref<engine::Collider2D> entryTrigger;  // the door's own collider unless set
  std::string doorsOpenSound;
  std::string doorsCloseSound;
  std::string unlockSound;
  engine::Ref<engine::GameObject> screenLockedGroup;
  engine::Ref<engine::GameObject> screenUnlockedGroup;
  engine::Ref<engine::GameObject> screenCompleteGroup;
  engine::Ref<engine::GameObject> requirementsLevelsGroup;
  engine::Ref<engine::GameObject> requirementsBotsGroup;
  engine::Ref<engine::Text> requirementsLevelsText;
  engine::Ref<engine::Text> requirementsBotsText;
  engine::Ref<engine::Text> titleUnlocked;
  engine::Ref<engine::Text> titleComplete;
  engine::Ref<engine::Text> bestTimeText;
  engine::Ref<engine::Text> bestDeathsText;
  engine::Ref<engine::Text> bestGrapplesText;
  engine::Ref<LevelDisplayRobotHolder> robotHolder;
  engine::Ref<engine::ShapeRenderer> robotTube;
  engine::Ref<WorldManager> worldManager;
  bool locked = true;
  int LevelID = -1;
  // A copy of the level's record as the world manager last handed it over.
  std::optional<LevelSaveData> levelSaveData;
  std::string noRecord = "-";
  float doorStartingYPos = 0.0f;
  std::string soundEventPrefix = "event:/Music/Stings/RobotUnlock/Bot";
  engine::Sequence doorSequence;
  bool didEnterLevel = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<LevelDisplay>& ops);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void SetLocked(bool isLocked) override;
  void PlayCinematicAnimation() override;
  engine::Transform& GetCinematicTarget() override;
  float GetHoldDuration() override;

  void InitData(WorldManager& manager, const LevelSaveData& record);
  void InitVisuals();
  void SetComplete();
  void OpenDoors(bool setOpen);
  void PlayBotUnlockAnim();
  float GetRobotUnlockHoldDuration() const;
  void SetBotRequirement(int required, int total);
  void SetLevelCompleteRequirement(int required, int completed);

  // Shown with the locked, unlocked or completed screen.
  enum class Look { Locked, Unlocked, Complete };
  Look look() const { return look_; }

 private:
  void onEnterLevel(Hero& hero);
  void setupBots();
  void applyLook(Look look);
  bool isLastCompleteLevel() const;
  static void showObject(const engine::Ref<engine::GameObject>& object, bool show);

  Look look_ = Look::Locked;
  engine::Ref<engine::LocalizedText> titleUnlockedLocalized_;
  engine::Ref<engine::LocalizedText> titleCompleteLocalized_;
  engine::Event<bool>::Id anchorListener_ = 0;
};
