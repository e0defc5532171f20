// Not a check: the recorder of the input replays, run by tools/replays/make_replays.sh.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

// Recording starts only after EnterW1L1, so whoever plays w1l1.replay must enter the level the
// same way before starting the replay.
TEST(DISABLED_RecordReplays, W1L1) {
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replays::EnterW1L1(game));
  GameManager& gm = *game.game();
  replays::Pilot pilot(game);
  const std::string out = replays::FixtureFile("w1l1.replay");
  ASSERT_TRUE(game.input().StartRecording(out));
  pilot.Idle(10);
  // An empty string means the pilot got through; otherwise it names where it failed.
  const std::string failed = replays::PlayW1L1(pilot, gm);
  std::printf("hero at %.2f %.2f, checkpoint %d, bots %zu, grapples %d, deaths %d\n", pilot.HeroAt().x, pilot.HeroAt().y,
              gm.CHECKPOINT_INDEX, gm.RobotIDs.size(), gm.GrappleCount, gm.DeathCount);
  ASSERT_EQ(failed, "") << "the autopilot failed at " << failed;
  ASSERT_TRUE(game.RunUntil([&] { return game.SettledIn(replays::k_Results); }, 600));
  pilot.Idle(25);
  game.input().StopRecording();
}

// Unlike the level's record, this one starts before any scene is entered, so it holds the way from
// the title on. The pad is made before the recording starts, in the same order as PlayRoadRecord
// uses for playback.
TEST(DISABLED_RecordReplays, Road) {
  testsupport::GameHarness game(replays::HarnessOptions());
  game.Pad();
  const std::string out = replays::FixtureFile("road.replay");
  ASSERT_TRUE(game.input().StartRecording(out));
  replays::Pilot pilot(game);
  const std::string failed = replays::PlayRoad(pilot, game);
  std::printf("road: %lld steps\n", pilot.frames());
  // Stopped before the assertion, because a failed ASSERT_EQ returns from the test at once.
  game.input().StopRecording();
  ASSERT_EQ(failed, "") << "the autopilot failed at " << failed;
}

// Follows the same order as the road: pad, recording, pilot, then stop and only then judge the
// result.
TEST(DISABLED_RecordReplays, HubDoor) {
  testsupport::GameHarness game(replays::HarnessOptions());
  game.Pad();
  const std::string out = replays::FixtureFile("hubdoor.replay");
  ASSERT_TRUE(game.input().StartRecording(out));
  replays::Pilot pilot(game);
  const std::string failed = replays::PlayHubDoor(pilot, game);
  std::printf("hub door: %lld steps\n", pilot.frames());
  game.input().StopRecording();
  ASSERT_EQ(failed, "") << "the autopilot failed at " << failed;
}

}  // namespace
