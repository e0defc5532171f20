#include "services/LeaderboardSystem/AndroidLeaderboardSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/gameservices/DesktopGameServices.h"
#include "engine/gameservices/FakeGameServices.h"
#include "engine/gameservices/GameServicesDocument.h"
#include "services/LeaderboardSystem/AndroidLeaderboard.h"
#include "services/LeaderboardSystem/LocalLeaderboardSystem.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedTestDirectory.h"
#include "ui/Results/LeaderboardLayout.h"

using engine::FakeGameServices;
using engine::GameServices;
using Velmora::AndroidLeaderboard;
using Velmora::AndroidLeaderboardSystem;
using Velmora::ILeaderboard;
using Velmora::LeaderboardEntryData;
using Request = FakeGameServices::Request;
using SignInStatus = GameServices::SignInStatus;

namespace Velmora {
// Rows read in failure messages as they would on the panel.
inline void PrintTo(const LeaderboardEntryData& row, std::ostream* os) {
  *os << row.GlobalRank << ". " << row.Username.value_or("(no name)") << " " << row.Score << " ms"
      << (row.IsCurrentUser ? " (player)" : "");
}
}  // namespace Velmora

namespace {

// The services a test controls, current while it lives.
class ScopedServices {
 public:
  explicit ScopedServices(GameServices& services) { GameServices::SetCurrent(&services); }
  // Clears the pointer instead of restoring an earlier one, so scopes must not be nested.
  ~ScopedServices() { GameServices::SetCurrent(nullptr); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;
};

// The fake is addressed by this service id, the system by the two level texts.
const std::string k_Board0102 = *AndroidLeaderboardSystem::BoardId("01_02");

class AndroidLeaderboardSystemTest : public ::testing::Test {
 protected:
  // Signed in is the starting point; a test that needs the other case switches it off before
  // InitSystem.
  AndroidLeaderboardSystemTest() {
    fake_.SetSignedIn(true);
    fake_.SetLocalPlayer("me", "Me");
  }

  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) engine_.Frame(1.0 / 60.0);
  }

  // A board of `count` rivals timed 10 s, 11 s, ...; the player's own time is placed among them.
  void seedBoard(const std::string& board, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string id = "rival-" + std::to_string(i);
      // Scores are times in milliseconds and lower is better, so rival i ends up at rank i + 1 as
      // long as the player has no score.
      fake_.SetScore(board, id, 10000 + 1000 * i);
      fake_.SetProfile(id, "Rival " + std::to_string(i));
    }
  }

  // Needs a signed-in fake, since the board is asked for without stepping a frame. The system owns
  // the board, and another InitSystem replaces it.
  ILeaderboard* initialisedBoard(AndroidLeaderboardSystem& system) {
    system.InitSystem();
    return system.GetLeaderboard("01", "02");
  }

  // Keeps the optionals, so that a missing name stays distinct from an empty one.
  static std::vector<std::optional<std::string>> names(const std::vector<LeaderboardEntryData>& rows) {
    std::vector<std::optional<std::string>> out;
    for (const auto& row : rows) out.push_back(row.Username);
    return out;
  }

  engine::Engine engine_;
  FakeGameServices fake_;
  // Declared last and so destroyed first: the services stop being current before fake_ is gone.
  ScopedServices scope_{fake_};
};

TEST_F(AndroidLeaderboardSystemTest, ThirtyBoardsKeyedWorldMajorEachWithItsOwnServiceId) {
  ASSERT_EQ(AndroidLeaderboardSystem::k_AndroidLeaderboardMap.size(), 30u);
  std::vector<std::string> keys;
  std::set<std::string> ids;
  // The set swallows duplicates, so its size reaches 30 only if no two levels share an id. The
  // keys stay a list, because their order is checked too: with six levels to a world, 02_01 stands
  // at index 6.
  for (const auto& [key, id] : AndroidLeaderboardSystem::k_AndroidLeaderboardMap) {
    keys.emplace_back(key);
    ids.emplace(id);
  }
  EXPECT_EQ(keys.front(), "01_01");
  EXPECT_EQ(keys[1], "01_02") << "world-major";
  EXPECT_EQ(keys[6], "02_01");
  EXPECT_EQ(keys.back(), "05_06");
  EXPECT_EQ(ids.size(), 30u) << "every level has a board of its own";

  AndroidLeaderboardSystem system;
  system.InitSystem();
  EXPECT_TRUE(system.isInitialized) << "signed in: at once";
  EXPECT_EQ(system.leaderboardMap.size(), 30u);
  ILeaderboard* board = system.GetLeaderboard("01", "02");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->ID(), k_Board0102);
}

TEST_F(AndroidLeaderboardSystemTest, LevelTextsOtherThanTwoDigitsFindNoBoardAndSayWhichKey) {
  AndroidLeaderboardSystem system;
  system.InitSystem();
  engine::LogCapture log;
  // The texts are joined as they are, without padding, so "1" and "2" look for 1_2 and miss 01_02.
  EXPECT_EQ(system.GetLeaderboard("1", "2"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Attempted to retrieve leaderboard for unknown level 1_2"));
  // Well formed, but there is no sixth world, so this takes the same path as a malformed text.
  system.SetLeaderboardScore("06", "01", 1000);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Attempted to update leaderboard for unknown level 06_01"));
  // Gives a report time to arrive, so the empty list below means that none was sent.
  frames();
  EXPECT_TRUE(fake_.scoreReports().empty());
}

TEST_F(AndroidLeaderboardSystemTest, SignedOutAtStartTheBoardsExistButNoneIsHandedOutUntilALaterSignIn) {
  // Signed out, InitSystem has to ask for a silent sign-in first, and the boards wait for its
  // answer.
  fake_.SetSignedIn(false);
  AndroidLeaderboardSystem system;
  system.InitSystem();
  EXPECT_TRUE(system.leaderboardMap.empty()) << "built when the sign-in answers";
  frames();
  EXPECT_EQ(fake_.RequestCount(Request::SignInSilent), 1);
  EXPECT_EQ(system.leaderboardMap.size(), 30u) << "built whatever the answer";
  EXPECT_FALSE(system.isInitialized);
  EXPECT_FALSE(system.IsAccountConnected());
  EXPECT_EQ(system.GetLeaderboard("01", "02"), nullptr);
  // The boards exist at this point, but the system is not initialised, and that alone keeps the
  // score from being sent.
  system.SetLeaderboardScore("01", "02", 5000);
  frames();
  EXPECT_TRUE(fake_.scoreReports().empty()) << "dropped silently";

  // Kept for its address only; the board behind it may be gone once the second InitSystem is
  // answered.
  const AndroidLeaderboard* before = system.leaderboardMap.at(k_Board0102).get();
  fake_.SetSilentSignInStatus(SignInStatus::Success);
  system.InitSystem();
  frames();
  EXPECT_TRUE(system.isInitialized);
  EXPECT_TRUE(system.IsAccountConnected());
  EXPECT_NE(system.leaderboardMap.at(k_Board0102).get(), before) << "a fresh board replaces the old";
  EXPECT_NE(system.GetLeaderboard("01", "02"), nullptr);
}

TEST_F(AndroidLeaderboardSystemTest, NoInternetHandsOutNoBoardButStillHandsTheScoreOn) {
  AndroidLeaderboardSystem system;
  system.InitSystem();
  // Reachability is lost after the boards were built, so the null below comes from the check made
  // on each request for a board, not from an empty map.
  fake_.SetReachability(GameServices::Reachability::NotReachable);
  EXPECT_EQ(system.GetLeaderboard("01", "02"), nullptr);
  system.SetLeaderboardScore("01", "02", 75500);
  frames();
  ASSERT_EQ(fake_.scoreReports().size(), 1u);
  EXPECT_EQ(fake_.scoreReports()[0].value, 75500);
  EXPECT_EQ(fake_.scoreReports()[0].boardId, k_Board0102);
}

TEST_F(AndroidLeaderboardSystemTest, AFetchFillsTheTopRowsTheCountAndTheRowsAroundThePlayer) {
  seedBoard(k_Board0102, 20);
  // Rivals 0 to 14 took 10000 to 24000 ms, which puts fifteen of them ahead. With all twenty
  // rivals and the player the board counts 21.
  fake_.SetScore(k_Board0102, "me", 24500);  // 16th
  // Replaces the name that seedBoard gave, so it has to come after it.
  fake_.SetProfile("rival-3", "");
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  ASSERT_NE(board, nullptr);
  board->FetchData();
  EXPECT_TRUE(board->IsDownloading());
  EXPECT_FALSE(board->IsInitialized());
  frames(4);  // top, its names, near, their names
  EXPECT_FALSE(board->IsDownloading());
  EXPECT_TRUE(board->IsInitialized());
  EXPECT_EQ(board->totalEntries(), 21u);
  // Ten rows are held although the board has 21 entries; the full count is kept apart from the
  // rows.
  ASSERT_EQ(board->topScores().size(), 10u);
  EXPECT_EQ(board->topScores()[0], LeaderboardEntryData("Rival 0", 1, 10000, false));
  EXPECT_EQ(board->topScores()[3].Username, "") << "an empty name is still a name";
  ASSERT_EQ(board->scoresNearUser().size(), 10u);
  const auto mine = std::find_if(board->scoresNearUser().begin(), board->scoresNearUser().end(),
                                 [](const LeaderboardEntryData& row) { return row.IsCurrentUser; });
  ASSERT_NE(mine, board->scoresNearUser().end());
  EXPECT_EQ(*mine, LeaderboardEntryData("Me", 16, 24500, true));
  // One load for the top rows and one for the rows around the player, each followed by a request
  // for the names.
  EXPECT_EQ(fake_.RequestCount(Request::LoadScores), 2);
  EXPECT_EQ(fake_.RequestCount(Request::LoadUsers), 2);

  board->FetchData();
  // As many frames as a full fetch takes, so a second one would have shown up in the count.
  frames(4);
  EXPECT_EQ(fake_.RequestCount(Request::LoadScores), 2) << "fetched once until a report succeeds";
}

TEST_F(AndroidLeaderboardSystemTest, AScoreWithoutAProfileGivesARowWithoutAName) {
  // No profile is set for this id, unlike the empty name in the test before: the row is kept with
  // its rank and score, and its name is nullopt.
  fake_.SetScore(k_Board0102, "ghost", 9000);
  fake_.SetScore(k_Board0102, "me", 9500);
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  frames(4);
  EXPECT_EQ(names(board->topScores()), (std::vector<std::optional<std::string>>{std::nullopt, "Me"}));
  EXPECT_EQ(board->topScores()[0].GlobalRank, 1u);
  EXPECT_EQ(board->topScores()[0].Score, 9000u);
}

TEST_F(AndroidLeaderboardSystemTest, AnEmptyBoardIsFetchedWithNoRowsAndACountOfNought) {
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  // One frame will do, against four for a board with rows: without rows there are no names to ask
  // for, and the fetch ends with the first reply.
  frames();
  EXPECT_TRUE(board->IsInitialized());
  EXPECT_FALSE(board->HasEntries());
  EXPECT_FALSE(board->IsDownloading());
  EXPECT_EQ(board->totalEntries(), 0u);
  EXPECT_EQ(fake_.RequestCount(Request::LoadUsers), 0);
}

TEST_F(AndroidLeaderboardSystemTest, AReplyWithoutRowsEndsTheFetchAndKeepsTheRowsAlreadyHeld) {
  seedBoard(k_Board0102, 3);
  fake_.SetScore(k_Board0102, "me", 20000);
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  frames(4);
  ASSERT_EQ(board->topScores().size(), 4u);

  auto* android = system.leaderboardMap.at(k_Board0102).get();
  // Lifts the guard that would skip a second fetch; otherwise the call below would send nothing
  // and the reply without rows would go untested. The map holds the concrete type, which is where
  // the flag lives.
  android->dataFetched = false;
  fake_.SetNoScores(true);
  board->FetchData();
  frames();
  EXPECT_TRUE(board->IsInitialized());
  EXPECT_EQ(board->topScores().size(), 4u);
  // The rows near the player and the count must survive as well, not just the top rows.
  EXPECT_EQ(board->scoresNearUser().size(), 4u);
  EXPECT_EQ(board->totalEntries(), 4u);
}

TEST_F(AndroidLeaderboardSystemTest, ASucceedingReportFetchesAgainAndAFailingOneLeavesTheRows) {
  seedBoard(k_Board0102, 2);
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  frames(4);
  ASSERT_EQ(board->topScores().size(), 2u);

  // Faster than both rivals, at 10000 and 11000 ms, so the player must come in first.
  system.SetLeaderboardScore("01", "02", 9000);
  EXPECT_TRUE(board->IsUploading());
  // One frame for the report and four for the fetch that its success sets off.
  frames(5);
  EXPECT_FALSE(board->IsUploading());
  ASSERT_EQ(board->topScores().size(), 3u);
  EXPECT_EQ(board->topScores()[0], LeaderboardEntryData("Me", 1, 9000, true));

  fake_.SetReportsFail(true);
  // Better than the stored 9000, so if it were taken over in spite of the failure, the first row
  // would show it.
  system.SetLeaderboardScore("01", "02", 8000);
  frames(5);
  EXPECT_FALSE(board->IsUploading());
  EXPECT_EQ(board->topScores()[0].Score, 9000u) << "the rows stay as they were";
  // Two loads from the first fetch and two from the one after the good report.
  EXPECT_EQ(fake_.RequestCount(Request::LoadScores), 4) << "no fetch after the failure";
}

TEST_F(AndroidLeaderboardSystemTest, AReportThatSucceedsDuringTheFirstFetchStartsNoSecondOne) {
  seedBoard(k_Board0102, 2);
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  // Sent while the fetch is still waiting for its first reply, so the success arrives at a board
  // that is already downloading. A second fetch would raise the count of loads from 2 to 4.
  system.SetLeaderboardScore("01", "02", 9000);
  frames(6);
  EXPECT_EQ(fake_.RequestCount(Request::LoadScores), 2);
  EXPECT_TRUE(board->IsInitialized());
}

TEST_F(AndroidLeaderboardSystemTest, AReplyThatNeverComesLeavesTheBoardDownloadingAndLaterFetchesSkipped) {
  // The downloading flag is cleared by a reply, so with none it stays set, and the next FetchData
  // returns without a request.
  fake_.SetDelivery(Request::LoadScores, FakeGameServices::Delivery::Never);
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  frames(5);
  EXPECT_TRUE(board->IsDownloading());
  board->FetchData();
  EXPECT_EQ(fake_.RequestCount(Request::LoadScores), 1);
}

TEST_F(AndroidLeaderboardSystemTest, AnAnswerForABoardThatWasReplacedIsDropped) {
  seedBoard(k_Board0102, 2);
  AndroidLeaderboardSystem system;
  ILeaderboard* board = initialisedBoard(system);
  board->FetchData();
  // Signed in, this replaces the boards at once, while the old board's request is still open. The
  // pointer in board must not be used from here on.
  system.InitSystem();  // the panel's sign-in builds new boards
  frames(5);
  ILeaderboard* fresh = system.GetLeaderboard("01", "02");
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->IsDownloading());
  EXPECT_FALSE(fresh->HasEntries()) << "the old board's rows are not the new one's";
}

TEST_F(AndroidLeaderboardSystemTest, ASignInAnswerAfterTheServiceHasGoneIsDropped) {
  fake_.SetSignedIn(false);
  {
    // The inner block destroys the system between request and answer. The frame after it delivers
    // the answer with no system left, and the request count shows that there was one to deliver.
    AndroidLeaderboardSystem system;
    system.InitSystem();
  }
  frames();
  EXPECT_EQ(fake_.RequestCount(Request::SignInSilent), 1);
}

// The desktop stand-in, signed in, with an account a person could have: twenty rivals on the
// board of world 1 level 2 and the player's own run far down it.
class SignedInStandInTest : public ::testing::Test {
 protected:
  SignedInStandInTest() {
    engine::GameServicesAccount account;
    // Lets the silent sign-in succeed although the tests create the services with SignIn::Refused.
    account.remembersSignIn = true;
    std::vector<engine::GameServicesAccount::BoardRow>& rows = account.boards[k_Board0102];
    for (int i = 0; i < 20; ++i) {
      const std::string id = "rival-" + std::to_string(i);
      rows.push_back({id, 10000 + 1000 * i});
      // The first rival's name carries markup, to show that it reaches the layout unchanged.
      account.profiles[id] = i == 0 ? "<b>Ada</b>" : "Rival " + std::to_string(i);
    }
    // The temporary stream closes at the end of this statement, so the document is complete before
    // a test opens it.
    std::ofstream(document_) << engine::GameServicesDocument::Write(account);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame(1.0 / 60.0);
  }

  // Must stay above document_, whose initialiser reads its path.
  testsupport::ScopedTestDirectory dir_{"signed-in-stand-in"};
  std::string document_ = (dir_.path() / engine::DesktopGameServices::k_DocumentName).string();
  engine::Engine engine_;
};

TEST_F(SignedInStandInTest, APlayerFarDownTheBoardSeesTheTopFiveThenTheRowsAroundThemselves) {
  engine::DesktopGameServices services(engine::DesktopGameServices::SignIn::Refused, document_);
  ScopedServices scope(services);
  AndroidLeaderboardSystem system;
  system.InitSystem();  // signed out: the silent sign-in of the remembered account
  frames(1);
  ASSERT_TRUE(system.isInitialized);

  // Ranks 16th, behind the fifteen rivals from 10000 to 24000 ms.
  system.SetLeaderboardScore("01", "02", 24500);  // between the 15th and 16th rival
  frames(6);
  ILeaderboard* board = system.GetLeaderboard("01", "02");
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->IsInitialized());
  EXPECT_EQ(board->totalEntries(), 21u);

  const LeaderboardLayout layout = LeaderboardLayout::For(*board);
  EXPECT_TRUE(layout.thinDivider);
  EXPECT_TRUE(layout.thickDivider);
  std::vector<std::uint32_t> ranks;
  // An empty line becomes 0, which no row has as its rank, so a gap would show in the comparison.
  for (const auto& line : layout.lines) ranks.push_back(line ? line->GlobalRank : 0u);
  EXPECT_EQ(ranks, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 15, 16, 17})) << "the player between its neighbours";
  EXPECT_EQ(layout.lines[0]->Username, "<b>Ada</b>") << "kept as written; the row escapes it";
  const auto mine = std::find_if(board->scoresNearUser().begin(), board->scoresNearUser().end(),
                                 [](const LeaderboardEntryData& row) { return row.IsCurrentUser; });
  ASSERT_NE(mine, board->scoresNearUser().end());
  EXPECT_EQ(*mine, LeaderboardEntryData("Desktop Player", 16, 24500, true));

  // The posted time is in the account's document for the next start.
  engine::DesktopGameServices again(engine::DesktopGameServices::SignIn::Refused, document_);
  const auto& rows = again.account().boards.at(k_Board0102);
  EXPECT_EQ(rows.size(), 21u);
  // Rows count from zero, so index 15 is the 16th place.
  EXPECT_EQ(rows[15].userId, "desktop-player");
}

TEST_F(SignedInStandInTest, APlayerNearTheTopSeesTheTopEight) {
  engine::DesktopGameServices services(engine::DesktopGameServices::SignIn::Refused, document_);
  ScopedServices scope(services);
  AndroidLeaderboardSystem system;
  system.InitSystem();
  frames(1);
  // Five rivals, from 10000 to 14000 ms, are faster. The rows around the 6th place join up with
  // the top five, so there is no gap to mark and the eight lines run on from rank 1 to 8.
  system.SetLeaderboardScore("01", "02", 14500);  // 6th
  frames(6);
  ILeaderboard* board = system.GetLeaderboard("01", "02");
  ASSERT_NE(board, nullptr);
  const LeaderboardLayout layout = LeaderboardLayout::For(*board);
  EXPECT_FALSE(layout.thickDivider);
  // Asserted because the next checks look inside the optional line.
  ASSERT_TRUE(layout.lines[5]);
  EXPECT_TRUE(layout.lines[5]->IsCurrentUser);
  EXPECT_EQ(layout.lines[7]->GlobalRank, 8u);
}

// The game manager picks its boards once the start-up sign-in has answered.
TEST(GameManagerLeaderboards, SignedInAtStartUpTheTimesGoOnlineOtherwiseTheyStayOnTheDevice) {
  for (const bool signedIn : {true, false}) {
    FakeGameServices fake;
    // Has to be set before the game boots, because the choice of boards follows the start-up
    // sign-in.
    fake.SetSilentSignInStatus(signedIn ? SignInStatus::Success : SignInStatus::InternalError);
    ScopedServices scope(fake);
    // Declared after the fake and its scope, so the game shuts down while the services are still
    // current. Each pass boots a game of its own.
    testsupport::GameHarness game;
    ASSERT_TRUE(game.BootToTitle());
    Velmora::ILeaderboardSystem* system = game.game()->leaderboardSystem.get();
    EXPECT_EQ(dynamic_cast<AndroidLeaderboardSystem*>(system) != nullptr, signedIn) << "signed in: " << signedIn;
    // Both casts are checked, so neither a missing system nor one of a third kind can pass.
    EXPECT_EQ(dynamic_cast<LocalLeaderboardSystem*>(system) != nullptr, !signedIn) << "signed in: " << signedIn;
  }
}

}  // namespace
