#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/BuildSettings.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "flow/Managers/GameManager.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";

// World 1 level 1 as a headless run plays it (the drawing skipped), entered from a new game and
// given two seconds for its start (fades, first contacts, one-off loads) to be over.
TEST(HeadlessLevelFrameTest, ASteadyFrameOfTheFirstLevelAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  testsupport::ScopedLogLevel quiet(engine::LogLevel::Error);
  testsupport::GameHarness game;
  engine::RenderSystem::Current()->SetSkipDrawing(true);
  ASSERT_TRUE(game.StartNewGame(1)) << "the game never started";
  const int index = engine::BuildSettings::BuildIndexByPath(k_Level);
  ASSERT_GE(index, 0);
  game.game()->ClearCheckpointData(index);
  ASSERT_TRUE(game.LoadAndSettle(k_Level));
  game.Frames(120);
  ASSERT_TRUE(game.game()->hero) << "the level has no hero";

  const double before = engine::Time::timeAsDouble();
  std::uint64_t allocations = 0;
  {
    const testsupport::AllocationCount counting;
    game.Frames(60);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_TRUE(game.InScene(k_Level));
  EXPECT_GT(engine::Time::timeAsDouble(), before) << "the frames did not run";
}

}  // namespace
