#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "flow/Hub/LevelList.h"

namespace engine {
class CameraCinematics;
}
class CreditsBot;
class HubElevator;
class ILevelUnlock;
class LevelDisplay;

// The hub's progression: gathers the doors of every floor (one child per world, in floor
// order), applies the unlock rules to the doors and the elevator buttons, and plays everything
// that opened since the last visit, with the bots new to the last completed level, as one camera
// sequence when the hub starts.
class WorldManager : public engine::Component {
 public:
  static constexpr int SPACE_BETWEEN_FLOORS = 50;
  static constexpr float k_CinematicEaseIn = 0.75f;

  engine::Ref<HubElevator> elevator;
  std::vector<int> worldRobotRequirements;  // rescued bots the sixth door of each world needs
  engine::Template robotTemplate;           // the bot figure of the racks
  std::vector<LevelList> allLevels;
  std::vector<engine::Ref<ILevelUnlock>> unlockAnims;
  engine::Ref<engine::CameraCinematics> cinematics;
  engine::Ref<LevelDisplay> lastCompleteLevelDisplay;
  std::vector<engine::Ref<CreditsBot>> botPool;
  bool botPoolExhausted = true;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void OnDestroy() override;

  CreditsBot* GetOrCreateBot();
  void OnChangedFloor(int floor);

  // The floor of a height: floor(y / SPACE_BETWEEN_FLOORS), not clamped.
  static int FloorOf(float y);
  // The hero's floor, clamped to the floors that exist (logged when it had to be).
  int HeroFloor();
  int floorCount() const { return static_cast<int>(allLevels.size()); }
  // Whether the unlock sequence is running.
  bool isPlayingUnlocks() const { return playingUnlocks_; }

 private:
  void setupLevelDisplays();
  void setupRobotUnlock();
  void setupWorld(int world);
  void setupLevelsInWorld(int world, bool animate);
  // Unlocks at once when its flag is set already or camera and hero are on different floors
  // (or when animate is false); otherwise sets the flag and queues the item.
  void unlockOrAnimate(ILevelUnlock& item, int flagLevelID, bool animate);
  bool wasCompletedOnce(const LevelDisplay* door);
  void resetBotPool();
  void playUnlockAnimations();
  void onUnlocksFinished();
  void showPending();

  int heroFloor_ = 0;
  int cameraFloor_ = 0;
  bool playingUnlocks_ = false;
  engine::Event<int>::Id arrivedListener_ = 0;
  engine::Event<int>::Id targetReachedListener_ = 0;
  engine::Event<>::Id finishedListener_ = 0;
};
