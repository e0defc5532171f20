#pragma once
// The real hub scene in the real loop: a harness booted to the managers, a new save in slot 0,
// then the hub loaded the way the game loads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/Hub/HubElevator.h"
#include "flow/Hub/HubElevatorButton.h"
#include "flow/Hub/LevelDisplay.h"
#include "flow/Hub/WorldManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"

namespace hubtest {

constexpr const char* k_Hub = "scenes/Hub.json";
constexpr const char* k_W1L1 = "scenes/01.01 Assembly Line.json";
constexpr const char* k_W1L2 = "scenes/01.02 Conveyor Chaos.json";

// The hub's doors name the levels still to come by their world and level; these stand-ins put
// every one of them in the build's scene list (nothing loads them), and restore the list after.
class FullBuildListGuard {
 public:
  FullBuildListGuard() {
    for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) saved_.push_back(engine::BuildSettings::ScenePath(i));
    std::vector<std::string> full = saved_;
    for (int world = 1; world <= 5; ++world) {
      for (int level = 1; level <= 6; ++level) {
        const std::string path = PlaceholderPath(world, level);
        if (engine::BuildSettings::BuildIndexByPath(path) == -1 && !HasLevel(world, level)) full.push_back(path);
      }
    }
    engine::BuildSettings::SetScenes(full);
  }
  ~FullBuildListGuard() { engine::BuildSettings::SetScenes(saved_); }
  FullBuildListGuard(const FullBuildListGuard&) = delete;
  FullBuildListGuard& operator=(const FullBuildListGuard&) = delete;

  static std::string PlaceholderPath(int world, int level) {
    char name[64];
    std::snprintf(name, sizeof name, "scenes/%02d.%02d Level.json", world, level);
    return name;
  }

 private:
  bool HasLevel(int world, int level) const {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "scenes/%02d.%02d ", world, level);
    for (const std::string& path : saved_) {
      if (path.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  std::vector<std::string> saved_;
};

class HubFixture : public ::testing::Test {
 protected:
  HubFixture() : game(Options()) {}

  static testsupport::GameHarness::Options Options() {
    testsupport::GameHarness::Options options;
    options.mobile = false;
    options.frameSeconds = 0.02;
    return options;
  }

  // Up to a new save in slot 0, with the managers and the hero made.
  void BootWithNewSave() {
    game.Pad();
    ASSERT_TRUE(game.RunUntil([&] { return game.game() && game.game()->hero; }, 1200)) << "the managers never came up";
    gm().SaveManager.NewGame(0);
  }
  bool LoadHub() { return game.LoadAndSettle(k_Hub); }

  GameManager& gm() { return *game.game(); }
  GameSaveData& save() { return *gm().GameData(); }
  Hero& hero() { return *gm().hero; }
  static int IndexOf(const std::string& path) { return engine::BuildSettings::BuildIndexByPath(path); }
  LevelSaveData& Record(const std::string& path) {
    return GameDataExtensionMethods::GetOrCreateLevelRecord(save(), IndexOf(path));
  }
  static std::string DoorPath(int world, int level) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "scenes/%02d.%02d ", world, level);
    for (int i = 0; i < engine::BuildSettings::SceneCount(); ++i) {
      const std::string path = engine::BuildSettings::ScenePath(i);
      if (path.rfind(prefix, 0) == 0) return path;
    }
    return FullBuildListGuard::PlaceholderPath(world, level);
  }
  void Complete(int world, int level, int times = 1) { Record(DoorPath(world, level)).COMPLETED_COUNT = times; }

  WorldManager* world() { return engine::World::FindObjectOfType<WorldManager>(); }
  HubElevator* elevator() { return engine::World::FindObjectOfType<HubElevator>(); }
  // The door of a world's level (1-based), found by the scene it names.
  LevelDisplay* Door(int worldNumber, int level) {
    const std::string path = DoorPath(worldNumber, level);
    for (LevelDisplay* door : engine::World::FindObjectsOfType<LevelDisplay>(true)) {
      if (door->scene.scenePath == path) return door;
    }
    return nullptr;
  }
  bool Queued(const ILevelUnlock* item) {
    for (const engine::Ref<ILevelUnlock>& queued : world()->unlockAnims) {
      if (queued.get() == item) return true;
    }
    return false;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text() : "<none>"; }
  // Until the hub's unlock camera sequence has finished.
  bool RunUntilUnlocksPlayed() {
    return game.RunUntil([&] { return world() && !world()->isPlayingUnlocks(); }, 2000);
  }

  testsupport::GameHarness game;
};

}  // namespace hubtest
