#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "flow/Managers/Checkpoint.h"

class CameraManager;
class CollectableRobot;
class EffectsStore;
class SavePoint;

// The per-scene half of a level run (and of the hub): turns the authored checkpoint list into
// checkpoint tubes and an exit, prepares the level's bots, tells the game manager where the hero
// starts, records the run at checkpoints and runs the exit sequence.
class LevelManager : public engine::Component {
 public:
  std::vector<Checkpoint> Checkpoints;                // 0 is the start, the last the exit
  std::vector<engine::Ref<CollectableRobot>> Robots;  // position in the list = bot index
  engine::Template checkpoint;               // the checkpoint tube spawned for each intermediate checkpoint
  std::vector<engine::Template> levelExits;  // one exit per world, element world - 1
  engine::Event<int, bool> OnCheckpointReached;  // (checkpoint index, already active)
  engine::Ref<EffectsStore> Effects;
  // The camera's framing extension ("CameraManager" on the rig's object), found when the scene
  // starts; none when the rig has no such extension.
  engine::Ref<CameraManager> cameraManager;
  std::pair<std::string, std::string> worldAndLevel{"--", "--"};

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<LevelManager>& ops);
  void Awake() override;
  void Start() override;

  // The checkpoint to respawn at.
  int GetCheckpointIndex() const;
  // Where the hero starts: the hub's return point in the hub, else checkpoint index (-1: the
  // respawn index), whose tube sign is lit.
  engine::Vector3 GetCheckpointPosition(int index = -1);
  // Records the run at a checkpoint.
  void SetCheckpointData(int checkpointIndex);
  // The exit sequence; the exit has recorded the run already.
  void DoLevelExit(SavePoint& exit);

  bool hardMode() const { return hardMode_; }

 private:
  void spawnCheckpointTube(Checkpoint& entry);
  void spawnExit(Checkpoint& entry);
  void prepareRobots();
  void loadNextLevel();
  // The active scene's build index.
  static int activeSceneIndex();

  bool hardMode_ = false;
};
