// Not a check: the recorder of the boss fight's input replay, run by tools/replays/make_replays.sh.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/replay/BossRecord.h"

namespace {

// The DISABLED_ prefix makes GoogleTest skip this unless disabled tests are asked for. It enters
// the arena just as the replay test does, so the recorded input meets the same starting state.
TEST(DISABLED_RecordReplays, BossFight) {
  testsupport::GameHarness game(replays::HarnessOptions());
  ASSERT_TRUE(replaytest::EnterBossArena(game));
  GameManager& gm = *game.game();
  replays::Pilot pilot(game);
  ASSERT_TRUE(game.input().StartRecording(replays::FixtureFile("boss.replay")));
  pilot.Idle(10);
  const std::string failed = replaytest::PlayBossArena(pilot, gm);
  // Printed before the assertion, which leaves the test, so a failed run still tells where the
  // hero ended up.
  std::printf("hero at %.2f %.2f, checkpoint %d, bots %zu, grapples %d, deaths %d, %lld steps\n", pilot.HeroAt().x,
              pilot.HeroAt().y, gm.CHECKPOINT_INDEX, gm.RobotIDs.size(), gm.GrappleCount, gm.DeathCount,
              pilot.frames());
  ASSERT_EQ(failed, "") << "the autopilot failed at " << failed;
  ASSERT_TRUE(game.RunUntil([&] { return game.SettledIn(replays::k_Results); }, 1500));
  pilot.Idle(25);
  game.input().StopRecording();
}

}  // namespace
