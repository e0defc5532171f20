/*
 * Checks the rules by which LevelManager sets up a level and picks the hero's starting place, and
 * those by which the game manager keeps a run's statistics apart from the saved records. Most
 * tests load the real level or hub through the fixture and then change the game manager's state
 * directly. Run data moves in one direction: live counters are copied into the checkpoint
 * statistics, and a merge writes a finished run into the record. A new run starts with the
 * record's bots. The last test builds small faulty scenes from JSON and expects a log line instead
 * of a failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/Skin.h"
#include "level/CollectableRobot.h"
#include "level/EffectsStore.h"
#include "level/Props/SavePoint.h"
#include "tests/flow/Managers/LevelManagerFixture.h"

using levelrun::LevelRunTest;

namespace {

// One row of the respawn table. The flag chooses whether the statistics carry this level's scene
// or the hub's, and expected is the checkpoint the level manager should then pick.
struct RespawnCase {
  const char* what;
  bool statsFromThisLevel;
  int checkpointIndex;
  int expected;
};

}  // namespace

TEST_F(LevelRunTest, SpawnsTubesAndTheExitFromTheCheckpointList) {
  ASSERT_TRUE(EnterLevel());
  LevelManager* lm = level();
  ASSERT_NE(lm, nullptr);
  // Entry 0 is the start, 1 and 2 are tubes, and the last one, 3, is the exit.
  ASSERT_EQ(lm->Checkpoints.size(), 4u);
  EXPECT_TRUE(lm->Effects);
  EXPECT_EQ(lm->Effects.get(), lm->GetComponent<EffectsStore>());
  EXPECT_EQ(lm->worldAndLevel, (std::pair<std::string, std::string>{"01", "02"}));
  EXPECT_FALSE(lm->Checkpoints[0].savePoint) << "the start has no tube";
  for (int i = 1; i < 4; ++i) {
    const Checkpoint& entry = lm->Checkpoints[i];
    EXPECT_EQ(entry.index, i);
    SavePoint* spawned = entry.savePoint.get();
    ASSERT_NE(spawned, nullptr) << "checkpoint " << i;
    // The names come out as CP1, CP2 and EXIT3.
    EXPECT_EQ(spawned->gameObject().name, (i == 3 ? "EXIT" : "CP") + std::to_string(i));
    EXPECT_EQ(spawned->checkpoint.index, i);
    // The link runs both ways: the list entry points to the spawned object, whose own checkpoint
    // points back to it.
    EXPECT_EQ(spawned->checkpoint.savePoint.get(), spawned);
    EXPECT_EQ(spawned->isLevelExit, i == 3);
    EXPECT_EQ(spawned->transform().parent(), &lm->transform());
    EXPECT_FLOAT_EQ(spawned->transform().position().x, entry.position.x);
  }
  SavePoint& tube = *lm->Checkpoints[1].savePoint;
  auto* box = tube.gameObject().GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->size.x, lm->Checkpoints[1].trigger.width);
  EXPECT_FLOAT_EQ(box->offset.y, lm->Checkpoints[1].trigger.y);
  ASSERT_TRUE(tube.tubeSprite);
  // The sprite fills the tube from its own local height upwards. In a tube 5 high, a sprite at
  // local y 1 would be 4 tall.
  EXPECT_FLOAT_EQ(tube.tubeSprite->size().y,
                  lm->Checkpoints[1].tubeHeight - tube.tubeSprite->transform().localPosition().y);

  ASSERT_EQ(lm->Robots.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(lm->Robots[i]) << "bot " << i;
    // A bot's place in the list equals its INDEX, which is why other tests can use a bot's id as a
    // subscript.
    EXPECT_EQ(lm->Robots[i]->INDEX, i);
  }
}

TEST_F(LevelRunTest, RespawnRuleTable) {
  ASSERT_TRUE(EnterLevel());
  const std::vector<RespawnCase> cases = {
      {"no checkpoint reached", true, -1, 0},
      {"the start", true, 0, 0},
      {"a tube", true, 2, 2},
      {"the exit", true, 3, 0},
      {"past the exit (a boss's own index)", true, 7, 0},
      {"statistics of another scene", false, 2, 0},
  };
  // Only a tube reached in this same scene is a respawn point. The exit at 3, anything past it,
  // and an index left from another scene all fall back to 0.
  for (const RespawnCase& c : cases) {
    gm().CHECKPOINT_STATS->SCENE_ID = c.statsFromThisLevel ? levelIndex : hubIndex;
    gm().CHECKPOINT_INDEX = c.checkpointIndex;
    EXPECT_EQ(level()->GetCheckpointIndex(), c.expected) << c.what;
  }

  // The respawn position of a reached tube lights its sign.
  gm().CHECKPOINT_STATS->SCENE_ID = levelIndex;
  gm().CHECKPOINT_INDEX = 2;
  SavePoint& tube = *level()->Checkpoints[2].savePoint;
  ASSERT_TRUE(tube.signSprite);
  // The sign is put out first, so that finding it lit proves the position query did it. The
  // argument -1 asks for the current checkpoint, which is 2 here.
  tube.SetSign(false);
  const engine::Vector3 at = level()->GetCheckpointPosition(-1);
  EXPECT_FLOAT_EQ(at.x, level()->Checkpoints[2].position.x);
  EXPECT_FLOAT_EQ(at.y, level()->Checkpoints[2].position.y);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  EXPECT_TRUE(tube.signSprite->enabled());
}

TEST_F(LevelRunTest, HubReturnPointTable) {
  gm().ClearCheckpointData(hubIndex);
  ASSERT_TRUE(game.LoadAndSettle(levelrun::k_Hub));
  ASSERT_EQ(gm().GameState, GameState::InHub);
  const engine::Vector3 start{level()->Checkpoints[0].position.x, level()->Checkpoints[0].position.y, 0.0f};
  struct Case {
    std::optional<engine::Vector3> returnPoint;
    engine::Vector3 expected;
  };
  // The limits are inclusive: x of 64 or -64 and y of 230 are kept, along with the z value. Just
  // past them, at 64.5 or 230.5, the whole point is dropped for the origin. With no stored point
  // the hub's first checkpoint is used.
  const std::vector<Case> cases = {
      {engine::Vector3{64.0f, 230.0f, 0.0f}, {64.0f, 230.0f, 0.0f}},
      {engine::Vector3{-64.0f, -2.0f, 1.5f}, {-64.0f, -2.0f, 1.5f}},
      {engine::Vector3{64.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {engine::Vector3{0.0f, 230.5f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {std::nullopt, start},
  };
  for (const Case& c : cases) {
    auto& hub = gm().GameData()->HUB_DATA;
    if (c.returnPoint) {
      hub.LAST_POS = Vector3Serializer(*c.returnPoint);
    } else {
      hub.LAST_POS.reset();
    }
    const engine::Vector3 at = level()->GetCheckpointPosition(-1);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
    EXPECT_FLOAT_EQ(at.z, c.expected.z);
  }
}

TEST_F(LevelRunTest, CheckpointStatisticsAreCopies) {
  ASSERT_TRUE(EnterLevel());
  gm().LevelTime = 12.5f;
  gm().DeathCount = 2;
  gm().GrappleCount = 7;
  gm().RobotIDs = {1, 3};
  level()->SetCheckpointData(2);
  // If the statistics shared the live list, bot 5 would appear in them. They must still read {1,
  // 3}.
  gm().RobotIDs.push_back(5);  // freed after the checkpoint

  const LevelSaveData& stats = *gm().CHECKPOINT_STATS;
  EXPECT_EQ(gm().CHECKPOINT_INDEX, 2);
  EXPECT_EQ(stats.SCENE_ID, levelIndex);
  EXPECT_FLOAT_EQ(stats.TIME, 12.5f);
  EXPECT_EQ(stats.DEATHS, 2);
  EXPECT_EQ(stats.GRAPPLES, 7);
  EXPECT_EQ(stats.ROBOT_IDS, (std::vector<int>{1, 3}));
  EXPECT_TRUE(record(levelIndex).ROBOT_IDS.empty()) << "only the merge writes the record";
}

TEST_F(LevelRunTest, ClearCheckpointDataStartsAFreshRunWithTheRecordsBots) {
  // These bots are the only values that should carry over into the new run. Everything set below
  // is expected to be cleared.
  record(levelIndex).ROBOT_IDS = {2, 4};
  gm().LevelTime = 40.0f;
  gm().DeathCount = 3;
  gm().GrappleCount = 9;
  gm().CHECKPOINT_INDEX = 2;
  gm().LevelFlags = {"intro-pan"};
  gm().LastDeathHazard = "Spikes";

  gm().ClearCheckpointData(levelIndex);

  EXPECT_FLOAT_EQ(gm().LevelTime, 0.0f);
  EXPECT_EQ(gm().DeathCount, 0);
  EXPECT_EQ(gm().GrappleCount, 0);
  EXPECT_EQ(gm().CHECKPOINT_INDEX, -1);
  EXPECT_TRUE(gm().LevelFlags.empty());
  EXPECT_FALSE(gm().LastDeathHazard);
  ASSERT_TRUE(gm().CHECKPOINT_STATS);
  EXPECT_EQ(gm().CHECKPOINT_STATS->SCENE_ID, levelIndex);
  EXPECT_FLOAT_EQ(gm().CHECKPOINT_STATS->TIME, 0.0f);
  EXPECT_EQ(gm().CHECKPOINT_STATS->DEATHS, 0);
  EXPECT_EQ(gm().CHECKPOINT_STATS->GRAPPLES, 0);
  EXPECT_EQ(gm().CHECKPOINT_STATS->ROBOT_IDS, (std::vector<int>{2, 4}));
  // Bot 6 goes into the statistics alone, which shows that they hold a copy of the record's list.
  gm().CHECKPOINT_STATS->ROBOT_IDS.push_back(6);
  EXPECT_EQ(record(levelIndex).ROBOT_IDS, (std::vector<int>{2, 4}));

  // Entering from the door: the level starts at checkpoint 0 with the record's bots rescued.
  ASSERT_TRUE(game.LoadAndSettle(levelrun::k_Level));
  EXPECT_EQ(level()->GetCheckpointIndex(), 0);
  // The load fills the run's bots from the statistics and not from the record, so the added 6 is
  // present here.
  EXPECT_EQ(gm().RobotIDs, (std::vector<int>{2, 4, 6}));
  EXPECT_TRUE(level()->Robots[2]->wasAlreadyCollected);
  EXPECT_FALSE(level()->Robots[3]->wasAlreadyCollected);
}

TEST_F(LevelRunTest, ClearingOnAMenuSceneAddsAWorldZeroRecordForIt) {
  // Still on the splash screen ("Splash"), as the title passes -1 for its own scene.
  const int menu = game.ActiveScene().buildIndex;
  GameSaveData& save = *gm().GameData();
  const auto before = save.LEVEL_RECORDS.size();
  // Searches the list directly, because record() would create the very entry whose absence is
  // being tested. It also searches afresh on each call, since a pointer into the list may not
  // survive an insertion.
  auto findMenu = [&]() -> const LevelSaveData* {
    for (const LevelSaveData& r : save.LEVEL_RECORDS) {
      if (r.SCENE_ID == menu) return &r;
    }
    return nullptr;
  };
  ASSERT_EQ(findMenu(), nullptr);
  // Here -1 means the active scene, so the new record carries the menu's build index.
  gm().ClearCheckpointData(-1);
  ASSERT_EQ(save.LEVEL_RECORDS.size(), before + 1);
  const LevelSaveData* added = findMenu();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->WORLD, 0);
  EXPECT_EQ(added->LEVEL, 0);
  EXPECT_EQ(gm().CHECKPOINT_STATS->SCENE_ID, menu);
  gm().ClearCheckpointData(-1);
  EXPECT_EQ(save.LEVEL_RECORDS.size(), before + 1) << "the record is made once";
}

TEST_F(LevelRunTest, MergeKeepsTheBestResultsAndUnitesTheBots) {
  // The first four fields are the run handed to the merge. The rest are the record and the list of
  // new bots expected after it.
  struct Run {
    float time;
    int deaths;
    int grapples;
    std::vector<int> bots;
    float recordTime;
    int recordDeaths;
    int recordGrapples;
    std::vector<int> recordBots;
    int completed;
    std::vector<int> newBots;
  };
  // The rows build on each other, so their order matters. The first run fills an empty record. The
  // second is slower (90.0 against 83.2) and uses more grapples (52 against 40), so those two
  // stay, while its 0 deaths replace 3. Its bots {0, 5} join {0, 1} as {0, 1, 5}, and only 5 is
  // new.
  const std::vector<Run> runs = {
      {83.2f, 3, 40, {1, 0}, 83.2f, 3, 40, {0, 1}, 1, {0, 1}},
      {90.0f, 0, 52, {0, 5}, 83.2f, 0, 40, {0, 1, 5}, 2, {5}},
  };
  const LevelSaveData& stored = record(levelIndex);
  // A time of -1 marks a level not yet completed. The merge must not take it for a best time, or
  // 83.2 would never be stored.
  ASSERT_FLOAT_EQ(stored.TIME, -1.0f);
  for (const Run& r : runs) {
    LevelSaveData run(levelIndex);
    run.TIME = r.time;
    run.DEATHS = r.deaths;
    run.GRAPPLES = r.grapples;
    run.ROBOT_IDS = r.bots;
    // The merge has to update the record in place, because stored refers to the same entry through
    // both rounds.
    gm().SaveLevelRecordsOnCompleted(levelIndex, run);
    EXPECT_FLOAT_EQ(stored.TIME, r.recordTime);
    EXPECT_EQ(stored.DEATHS, r.recordDeaths);
    EXPECT_EQ(stored.GRAPPLES, r.recordGrapples);
    EXPECT_EQ(stored.ROBOT_IDS, r.recordBots);
    EXPECT_EQ(stored.COMPLETED_COUNT, r.completed);
    EXPECT_EQ(gm().BOTS_TO_UNLOCK, r.newBots);
    EXPECT_EQ(gm().LAST_COMPLETE_LEVEL_ID, levelIndex);
  }
}

TEST_F(LevelRunTest, HardModeShowsNoBotAsRescuedAndKeepsOnlyStartAndExit) {
  record(levelIndex).ROBOT_IDS = {0, 1};
  for (const bool hard : {false, true}) {
    auto skin = std::make_shared<Skin>();
    skin->ID = hard ? DefinedSkins::ID::BotOfGold : DefinedSkins::ID::Normal;
    // The skin decides hard mode, so it is set before the level loads and its manager starts up.
    hero().SetSkin(skin);
    ASSERT_TRUE(EnterLevel());
    LevelManager* lm = level();
    EXPECT_EQ(lm->hardMode(), hard);
    // Hard mode changes only what the level shows. The bots stay in the run, although their robots
    // do not count as already collected.
    EXPECT_EQ(gm().RobotIDs, (std::vector<int>{0, 1})) << "the run still holds the record's bots";
    EXPECT_EQ(lm->Robots[0]->wasAlreadyCollected, !hard);
    EXPECT_EQ(lm->Robots[1]->wasAlreadyCollected, !hard);
    EXPECT_FALSE(lm->Robots[2]->wasAlreadyCollected);
    EXPECT_EQ(lm->Checkpoints[1].savePoint->gameObject().activeSelf(), !hard);
    EXPECT_EQ(lm->Checkpoints[2].savePoint->gameObject().activeSelf(), !hard);
    EXPECT_TRUE(lm->Checkpoints[3].savePoint->gameObject().activeSelf());
    // Going back to the hub removes this level manager, so the next round starts with a newly
    // loaded one.
    game.LoadAndSettle(levelrun::k_Hub);
  }
}

TEST_F(LevelRunTest, AuthoringFaultsLogAndPlayGoesOn) {
  ASSERT_TRUE(EnterLevel());
  // The capture has to exist before the scenes are built, because the errors are logged during the
  // build.
  engine::LogCapture log;
  // No checkpoints at all: nothing spawns and the hero starts where the controller stands.
  auto* empty =
      engine::SceneLoader::BuildScene(game.engine().objects(), nlohmann::json::parse(R"({"objects": [
    {"name": "Bare", "position": [5, 7], "components": [{"type": "LevelManager", "Checkpoints": []}]}]})"),
                                      "bare level")
          .at(0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[LevelManager] has no checkpoints defined!"));
  // With an empty list the position falls back to the controller's own place, (5, 7).
  const engine::Vector3 at = empty->GetComponent<LevelManager>()->GetCheckpointPosition(-1);
  EXPECT_FLOAT_EQ(at.x, 5.0f);
  EXPECT_FLOAT_EQ(at.y, 7.0f);

  // No exit template for this world (world 1, but no exits authored): no exit, a line naming it.
  log.Clear();
  auto* noExit =
      engine::SceneLoader::BuildScene(game.engine().objects(), nlohmann::json::parse(R"({"objects": [
    {"name": "NoExits", "components": [{"type": "LevelManager", "levelExits": [],
      "Checkpoints": [{"index": 0, "position": [0, 0]}, {"index": 1, "position": [9, 0]}]}]}]})"),
                                      "level without exits")
          .at(0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level exit template for world 01"));
  // Entry 0 is the start and gets no tube, and entry 1 is last and so would be the exit. Without a
  // template neither spawns anything, which leaves no children and an empty savePoint.
  EXPECT_EQ(noExit->transform().childCount(), 0);
  EXPECT_FALSE(noExit->GetComponent<LevelManager>()->Checkpoints[1].savePoint);
}
