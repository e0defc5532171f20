#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"

namespace levelrun {

inline constexpr const char* k_Hub = "scenes/Hub.json";
inline constexpr const char* k_Results = "scenes/Level Complete.json";
inline constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";

// The game booted headless past the splash screen, with a new game in slot 1; the tests then go
// to the hub or the level through the game manager, as the doors and the title do.
class LevelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    gm().SaveManager.NewGame(1);
    levelIndex = engine::BuildSettings::BuildIndexByPath(k_Level);
    hubIndex = engine::BuildSettings::BuildIndexByPath(k_Hub);
    ASSERT_GE(levelIndex, 0) << k_Level << " is not in the build";
    ASSERT_GE(hubIndex, 0) << k_Hub << " is not in the build";
  }

  GameManager& gm() { return *game.game(); }
  Hero& hero() { return *gm().hero; }
  Health& health() { return *hero().health; }
  LevelManager* level() { return gm().LevelManager.get(); }
  LevelSaveData& record(int buildIndex) {
    return GameDataExtensionMethods::GetOrCreateLevelRecord(*gm().GameData(), buildIndex);
  }

  // Into the level as a hub door does it: a fresh run, then the load.
  bool EnterLevel() {
    gm().ClearCheckpointData(levelIndex);
    return game.LoadAndSettle(k_Level);
  }
  // Waits until the level controller held before is gone, a new one is up and the input is back
  // on: a reload.
  bool RunUntilReloaded(const engine::Ref<LevelManager>& before, int maxFrames = 600) {
    return game.RunUntil(
        [this, before] { return !before && level() && game.MapsEnabled(InputConsts::Category::Default); },
        maxFrames);
  }
  engine::Vector3 HeroPosition() { return hero().transform().position(); }

  testsupport::GameHarness game;
  int levelIndex = -1;
  int hubIndex = -1;
};

}  // namespace levelrun
