// One player's road through the game, headless on the real content: boot, the title screen, a new
// game, a level with a death, a quick reset and the exit, the results, the hub and back to the title.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/BuildSettings.h"
#include "engine/core/Transform.h"
#include "engine/input/GamepadElement.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/Props/SavePoint.h"
#include "tests/support/CutSceneSkip.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";
constexpr const char* k_Results = "scenes/Level Complete.json";
constexpr const char* k_Hub = "scenes/Hub.json";

nlohmann::json ReadDocument(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in.good()) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

class RoadTest : public ::testing::Test {
 protected:
  GameManager& gm() { return *game.game(); }
  Hero& hero() { return *gm().hero; }
  LevelManager& level() { return *gm().LevelManager; }
  float HeroX() { return hero().transform().position().x; }
  int TotalDeaths() { return gm().GameData() ? gm().GameData()->TOTAL_DEATHS : -1; }
  // Until the level controller held before has gone and the reloaded level takes input again.
  bool RunUntilReloaded() {
    const engine::Ref<LevelManager> before = gm().LevelManager;
    return game.RunUntil([this, before] {
      return !before && gm().LevelManager && game.MapsEnabled(InputConsts::Category::Default);
    });
  }
  // Holds right until the test holds (at most 20 s of play).
  bool WalkRightUntil(const std::function<bool()>& done) {
    game.HoldPad(engine::GamepadElement::DPadRight, true);
    const bool reached = game.RunUntil(done, 1200);
    game.HoldPad(engine::GamepadElement::DPadRight, false);
    game.Frames(2);
    return reached;
  }

  testsupport::GameHarness game;
};

TEST_F(RoadTest, FromBootThroughALevelAndItsResultsToTheHubAndBackToTheTitle) {
  // Boot and title: press start, take the second slot, start a new game in it.
  ASSERT_TRUE(game.BootToTitle()) << "the title screen never settled";
  EXPECT_EQ(gm().GameState, GameState::InMenu);
  game.TapPad(engine::GamepadElement::Start);
  game.RunFor(1.0);
  game.TapPad(engine::GamepadElement::DPadDown);
  game.TapPad(engine::GamepadElement::ButtonSouth);
  game.RunFor(1.0);
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(testsupport::SkipCutScene(game)) << "the new game passes the intro, which a hold skips";
  ASSERT_TRUE(game.RunUntil(
      [this] {
        return gm().GameState == GameState::InLevel && game.MapsEnabled(InputConsts::Category::Default);
      },
      1200))
      << "the new game never reached the first level";
  EXPECT_EQ(gm().SaveManager.CurrentSaveSlot, 1);

  // The new game's document is written in the background.
  nlohmann::json fresh;
  ASSERT_TRUE(game.RunUntilReal(
      [&] {
        fresh = ReadDocument(game.DataFile("savegamerelease1.json"));
        return fresh.is_object() && fresh.contains("LEVEL_RECORDS");
      },
      10.0))
      << "slot 1 was not written";
  EXPECT_EQ(fresh["LEVEL_RECORDS"].size(), 30u);

  // Into the road level as its hub door does it: a fresh run for it, then the load.
  const int levelIndex = engine::BuildSettings::BuildIndexByPath(k_Level);
  ASSERT_GE(levelIndex, 0);
  gm().ClearCheckpointData(levelIndex);
  ASSERT_TRUE(game.LoadAndSettle(k_Level));

  // The level starts at its start with a fresh run.
  EXPECT_NEAR(HeroX(), level().Checkpoints[0].position.x, 0.01f);
  EXPECT_EQ(gm().DeathCount, 0);

  // Walk into the first tube, then die: the reload puts the hero back at that tube.
  ASSERT_TRUE(WalkRightUntil([this] { return gm().CHECKPOINT_INDEX == 1; }))
      << "never reached the first tube";
  EXPECT_GT(gm().LevelTime, 0.0f);
  Health& health = *hero().health;
  health.Hurt(health.currentHealth());
  EXPECT_EQ(TotalDeaths(), 1);
  ASSERT_TRUE(RunUntilReloaded());
  EXPECT_EQ(gm().DeathCount, 1);
  EXPECT_NEAR(HeroX(), level().Checkpoints[1].position.x, 0.01f);

  // Quick reset: one more death in the save, and the level starts afresh.
  game.RunFor(0.2);
  game.TapPad(engine::GamepadElement::Back);
  EXPECT_EQ(TotalDeaths(), 2);
  ASSERT_TRUE(RunUntilReloaded());
  EXPECT_EQ(gm().DeathCount, 0);
  EXPECT_EQ(gm().CHECKPOINT_INDEX, -1);
  EXPECT_NEAR(HeroX(), level().Checkpoints[0].position.x, 0.01f);

  // The exit, opened as its switch does when hooked; the hero walks in from close by.
  SavePoint& exit = *level().Checkpoints.back().savePoint;
  exit.activateLevelExit(true);
  hero().TeleportToPosition(exit.transform().position() + engine::Vector3{-4.0f, 0.0f, 0.0f});
  game.Frames(2);
  const int exitIndex = static_cast<int>(level().Checkpoints.size()) - 1;
  ASSERT_TRUE(WalkRightUntil([this, exitIndex] { return gm().CHECKPOINT_INDEX == exitIndex; }))
      << "never reached the exit";
  const float runTime = gm().CHECKPOINT_STATS->TIME;

  // Results: the run is merged into the save; submit continues to the hub.
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Results); }, 600));
  EXPECT_EQ(gm().GameState, GameState::InMenu);
  const LevelSaveData& stored =
      GameDataExtensionMethods::GetOrCreateLevelRecord(*gm().GameData(), levelIndex);
  EXPECT_EQ(stored.COMPLETED_COUNT, 1);
  EXPECT_FLOAT_EQ(stored.TIME, runTime);
  EXPECT_EQ(stored.DEATHS, 0);
  EXPECT_EQ(gm().LAST_COMPLETE_LEVEL_ID, levelIndex);
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Hub); }, 600));
  EXPECT_EQ(gm().GameState, GameState::InHub);

  nlohmann::json saved;
  EXPECT_TRUE(game.RunUntilReal(
      [&] {
        saved = ReadDocument(game.DataFile("savegamerelease1.json"));
        return saved.is_object() && saved.value("TOTAL_DEATHS", 0) == 2;
      },
      10.0))
      << "the stored save does not hold the two deaths";

  // Back to the title, with no save loaded.
  gm().Reset(0.5f);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(gm().startScreenScene.scenePath); }, 600));
  EXPECT_EQ(gm().GameState, GameState::InMenu);
  EXPECT_EQ(gm().GameData(), nullptr);
  EXPECT_EQ(gm().LAST_COMPLETE_LEVEL_ID, -1);
}

}  // namespace
