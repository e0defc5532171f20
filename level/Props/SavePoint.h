#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "flow/Managers/Checkpoint.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine
class AnchorSwitch;
class CollectableRobot;

// A checkpoint tube or the level exit, spawned by the level controller from its checkpoint list.
// Touching it records the checkpoint and banks the bots that follow the hero.
class SavePoint : public engine::Component {
 public:
  // Where a checkpoint reaches the UI, which the level does not include; the UI manager fills it
  // when it comes up. An empty hook is skipped.
  struct Hooks {
    // The HUD's bot counter: the run's collected bots, and those of the previous checkpoint.
    std::function<void(const std::vector<int>& collected, const std::vector<int>* before)> showCollectedRobots;
    static Hooks& Installed();
  };

  bool isLevelExit = false;
  engine::Ref<engine::GameObject> doorLeft;
  engine::Ref<engine::GameObject> doorRight;
  engine::Ref<engine::SpriteRenderer>
      tubeSprite;  // drawn at an adjustable size; its height is set from outside
  engine::Ref<engine::SpriteRenderer> signSprite;  // may be empty
  engine::Ref<engine::SpriteRenderer> tubeDoor;
  engine::Ref<AnchorSwitch> anchorSwitch;
  std::string activateCheckpointSound;
  std::string robotDropoffSound;
  std::string levelExitSound;

  // Run time: set by the level controller.
  Checkpoint checkpoint;
  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<engine::Collider2D> collide;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<SavePoint>& ops);
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Records this checkpoint; runs when the hero's body enters the trigger.
  void SetCheckpoint();
  void SetSign(bool on);
  // The exit's listener on its anchor switch: opens whatever the switch sends.
  void activateLevelExit(bool value);
  // Starts the door tweens; answers the right door's tween.
  engine::TweenHandle LevelExitAnimation();
  // How high a banked bot rises above the object.
  float getHeight() const;

  // Banking: into the tube, or beside the exit.
  void RescueRobots(const std::vector<engine::Ref<CollectableRobot>>& robots);
  void RescueRobotsExit(const std::vector<engine::Ref<CollectableRobot>>& robots);

 private:
  static constexpr float k_DoorOpenY = 3.0f;
  static constexpr float k_ExitDoorX = 3.1f;
  engine::Event<bool>::Id switchListener_ = 0;
};
