/*
 * Checks which world and level texts the stubbed leaderboard service turns into a board, and what
 * such a board answers. The boards exist only once InitSystem has run, so each test makes its own
 * system and calls it before the lookups it expects to succeed. A lookup that finds nothing
 * returns null and logs one warning, which the tests read through a log capture opened after
 * InitSystem.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "services/LeaderboardSystem/StubbedLeaderboardSystem.h"
#include "tests/support/CaseNames.h"

namespace {

struct BoardCase {
  const char* name;
  const char* world;
  const char* level;
  bool found;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class StubbedBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(StubbedBoards, NumberedFromWorldAndTwoDigitLevel) {
  Velmora::StubbedLeaderboardSystem system;
  system.InitSystem();
  engine::LogCapture log;
  Velmora::ILeaderboard* board = system.GetLeaderboard(GetParam().world, GetParam().level);
  EXPECT_EQ(board != nullptr, GetParam().found);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "GetLeaderboard: unmapped leaderboard: "), GetParam().found ? 0 : 1);
  if (board) {
    EXPECT_EQ(board->ID(), "0");
    EXPECT_FALSE(board->IsInitialized());
    EXPECT_FALSE(board->HasEntries());
    // The board takes the score without complaint but keeps nothing, so the list is still empty
    // afterwards.
    board->UpdateScore(1234);
    EXPECT_TRUE(board->topScores().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StubbedBoards,
                         ::testing::Values(BoardCase{"world 01 level 02 has a board", "01", "02", true},
                                           BoardCase{"the last level of the last world has one", "05", "06", true},
                                           BoardCase{"a world past the last has none", "6", "01", false},
                                           BoardCase{"letters name no board", "x", "y", false}),
                         testsupport::NameOfCase{});

TEST(StubbedLeaderboardSystem, ThirtyBoardsAndAlwaysConnected) {
  Velmora::StubbedLeaderboardSystem system;
  EXPECT_EQ(system.GetLeaderboard("01", "01"), nullptr) << "no boards before InitSystem";
  system.InitSystem();
  EXPECT_EQ(system.leaderboardMap.size(), 30u);
  // The keys fit world * 100 + level: world 1 level 1 is 101 and world 5 level 6 is 506, so five
  // worlds of six levels make the 30 boards.
  EXPECT_EQ(system.leaderboardMap.begin()->first, 101u);
  EXPECT_EQ(system.leaderboardMap.rbegin()->first, 506u);
  EXPECT_TRUE(system.IsAccountConnected());
}

TEST(StubbedLeaderboardSystem, UnmappedWarningNamesTheParsedNumber) {
  Velmora::StubbedLeaderboardSystem system;
  system.InitSystem();
  engine::LogCapture log;
  system.GetLeaderboard("6", "01");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GetLeaderboard: unmapped leaderboard: 601"));
}

}  // namespace
