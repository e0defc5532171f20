/*
 * Checks how a leaderboard is laid out on eight lines: either the top eight ranks, or the top five
 * followed by up to three rows around the player. Cases in a table fill a fake board, build the
 * layout from it and compare the rank on each line and the two divider flags. A separate test
 * covers which three rows are picked when the service sends more than three near the player.
 */
#include "ui/Results/LeaderboardLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/Results/FakeLeaderboards.h"

namespace {

using resultstest::FakeLeaderboard;
using resultstest::RankedRows;

// A board and the ranks its eight lines show (0: a hidden line).
struct LayoutCase {
  const char* name;
  // The size of the whole board, which can be larger than the number of rows fetched.
  std::uint32_t total;
  int topCount;
  int playerRank;  // among the top rows; 0 when the player is not in them
  // With a nearCount of 0 there are no rows around the player, and nearFirstRank has no effect.
  int nearFirstRank, nearCount;
  std::vector<int> ranks;
  bool thin, thick;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }


class LeaderboardLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LeaderboardLayoutTable, ShowsTheTopOrTheTopFiveAndTheRowsAroundThePlayer) {
  const LayoutCase& c = GetParam();
  FakeLeaderboard board;
  board.total = c.total;
  board.top = RankedRows(c.topCount, 1, c.playerRank);
  // The player is placed second among the near rows, so three rows from 14 put the player at 15.
  board.near = RankedRows(c.nearCount, c.nearFirstRank, c.nearCount ? c.nearFirstRank + 1 : 0);
  const LeaderboardLayout layout = LeaderboardLayout::For(board);
  std::vector<int> ranks;
  // An empty line becomes 0, which no real row uses, so the comparison also covers where the
  // hidden lines fall.
  for (const auto& line : layout.lines) ranks.push_back(line ? static_cast<int>(line->GlobalRank) : 0);
  EXPECT_EQ(ranks, c.ranks);
  EXPECT_EQ(layout.thinDivider, c.thin);
  EXPECT_EQ(layout.thickDivider, c.thick);
}

// The split starts where the near rows no longer join the top five. A player at 7 has near rows 6
// to 8, which simply continue the list; a player at 8 has 7 to 9, which skips rank 6 and needs the
// thick divider. A board of eight fits whole and is not split. The thin divider needs at least a
// second row.
INSTANTIATE_TEST_SUITE_P(
    Boards, LeaderboardLayoutTable,
    ::testing::Values(
        LayoutCase{"OneRowHasNoDivider", 1, 1, 1, 0, 0, {1, 0, 0, 0, 0, 0, 0, 0}, false, false},
        LayoutCase{"ThreeRows", 3, 3, 0, 0, 0, {1, 2, 3, 0, 0, 0, 0, 0}, true, false},
        LayoutCase{"EightRowsNeverSplit", 8, 8, 0, 6, 3, {1, 2, 3, 4, 5, 6, 7, 8}, true, false},
        LayoutCase{"PlayerSixthOfTwentySeesTheTopEight", 20, 10, 6, 5, 3, {1, 2, 3, 4, 5, 6, 7, 8}, true, false},
        LayoutCase{"PlayerSeventhOfTwentySeesTheTopEight", 20, 10, 7, 6, 3, {1, 2, 3, 4, 5, 6, 7, 8}, true, false},
        LayoutCase{"PlayerEighthOfTwentyIsSplit", 20, 10, 8, 7, 3, {1, 2, 3, 4, 5, 7, 8, 9}, true, true},
        LayoutCase{"PlayerFifteenthOfTwenty", 20, 10, 0, 14, 3, {1, 2, 3, 4, 5, 14, 15, 16}, true, true},
        LayoutCase{"AtMostThreeNearRows", 20, 10, 0, 13, 5, {1, 2, 3, 4, 5, 13, 14, 15}, true, true},
        LayoutCase{"TwoNearRowsLeaveTheLastLineEmpty", 20, 10, 0, 19, 2, {1, 2, 3, 4, 5, 19, 20, 0}, true, true},
        LayoutCase{"NoNearRowsShowsTheTop", 20, 10, 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}, true, false},
        LayoutCase{"NineRowsWithThePlayerLastIsSplit", 9, 9, 0, 7, 3, {1, 2, 3, 4, 5, 7, 8, 9}, true, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& named) { return std::string(named.param.name); });

}  // namespace

namespace {

// The service sends ten rows with the player in the middle; the three lines show the player
// between its neighbours, not the three rows before it.
TEST(LeaderboardLayout, TheNearLinesAreCentredOnThePlayersRow) {
  // The first, a middle and the last of the ten near rows, to cover both ends of the window as
  // well as its centre.
  for (const int playerRank : {11, 15, 20}) {
    FakeLeaderboard board;
    board.total = 20;
    board.top = RankedRows(10, 1);
    board.near = RankedRows(10, 11, playerRank);
    const LeaderboardLayout layout = LeaderboardLayout::For(board);
    std::vector<int> near;
    for (int line = 5; line < 8; ++line) near.push_back(static_cast<int>(layout.lines[line]->GlobalRank));
    // The window starts one above the player but stays within ranks 11 to 20, so its start lies
    // between 11 and 18. Rank 15 gives 14 to 16, rank 11 gives 11 to 13 and rank 20 gives 18 to
    // 20.
    const int first = std::clamp(playerRank - 1, 11, 18);
    EXPECT_EQ(near, (std::vector<int>{first, first + 1, first + 2})) << "player ranked " << playerRank;
  }
}

}  // namespace
