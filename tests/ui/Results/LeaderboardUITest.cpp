// The leaderboard panel of the real results scene, over a service and board the test controls.
#include "ui/Results/LeaderboardUI.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gameservices/FakeGameServices.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/ui/Results/FakeLeaderboards.h"
#include "tests/ui/Results/ResultsTestSupport.h"
#include "ui/Results/LeaderBoardEntryUI.h"

namespace {

using resultstest::FakeLeaderboardSystem;
using resultstest::RankedRows;

// The states the panel can be in, each matched to one canvas group by Group. ShownStates lists
// them in this order.
enum class Shown { Disconnected, Offline, Loading, Entries, NoEntries };

// The names become part of the generated test names, so they must stay free of spaces and
// punctuation.
std::string ShownName(Shown shown) {
  switch (shown) {
    case Shown::Disconnected: return "Disconnected";
    case Shown::Offline: return "Offline";
    case Shown::Loading: return "Loading";
    case Shown::Entries: return "Entries";
    case Shown::NoEntries: return "NoEntries";
  }
  return "?";
}

class LeaderboardUITest : public ::testing::Test {
 protected:
  // The scene creates the panel, so it can only be found after loading. The service has to be
  // replaced before a test sets a level, since that is when the panel first asks for a board.
  void SetUp() override {
    ASSERT_TRUE(game.InScene(resultstest::k_ResultsScene));
    panel = engine::World::FindObjectOfType<LeaderboardUI>();
    ASSERT_NE(panel, nullptr);
    panel->serviceSource = [this] { return &service; };
  }

  engine::CanvasGroup* Group(Shown shown) const {
    switch (shown) {
      case Shown::Disconnected: return panel->leaderboardAccountDisconnectedGroup.get();
      case Shown::Offline: return panel->leaderboardOfflineGroup.get();
      case Shown::Loading: return panel->leaderboardLoadingGroup.get();
      case Shown::Entries: return panel->leaderboardOnlineGroup.get();
      case Shown::NoEntries: return panel->noEntriesGroup.get();
    }
    return nullptr;
  }
  // The states whose group is up; exactly one once a level is set.
  std::vector<Shown> ShownStates() const {
    std::vector<Shown> shown;
    for (Shown s : {Shown::Disconnected, Shown::Offline, Shown::Loading, Shown::Entries, Shown::NoEntries}) {
      // A group missing from the scene counts as not shown, which makes a test that expects it
      // fail instead of crash.
      const engine::CanvasGroup* group = Group(s);
      if (group && group->gameObject().activeSelf()) shown.push_back(s);
    }
    return shown;
  }
  // A missing loader gives -1, which matches neither of the alphas the cases expect.
  float HeaderLoaderAlpha() const { return panel->headerLoader ? panel->headerLoader->alpha : -1.0f; }
  // The checked access throws if the panel made fewer rows than the index needs.
  LeaderBoardEntryUI& Row(int i) { return *panel->leaderboardEntries.at(static_cast<std::size_t>(i)); }
  bool RowShown(int i) { return Row(i).gameObject().activeSelf(); }
  std::string RowName(int i) { return Row(i).usernameText->text(); }
  // The count is read from the localized text's arguments, so these checks do not depend on the
  // wording or the language.
  const std::vector<std::string>& TotalArguments() const {
    return panel->leaderboardTotalEntries->StringReference().arguments;
  }

  testsupport::GameHarness game{{.startScene = resultstest::k_ResultsScene}};
  FakeLeaderboardSystem service;
  LeaderboardUI* panel = nullptr;
};

TEST_F(LeaderboardUITest, WhenCreatedItMakesEightHiddenRowsAndTheTwoDividersInPlace) {
  ASSERT_TRUE(panel->leaderboardsInitialized);
  ASSERT_EQ(panel->leaderboardEntries.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(RowShown(i)) << i;
  ASSERT_TRUE(panel->dividerThinInstance && panel->dividerThickInstance);
  EXPECT_EQ(panel->dividerThinInstance->transform().GetSiblingIndex(), 1) << "after the first row";
  // The thin divider already takes index 1, so rows two to five sit at 2 to 5 and the thick one
  // follows at 6.
  EXPECT_EQ(panel->dividerThickInstance->transform().GetSiblingIndex(), 6) << "after the fifth row";
  EXPECT_EQ(&Row(0).transform(), panel->leaderboardEntriesContainer->transform().GetChild(0));
}

// What the service and its board say, and the one state the panel shows for it.
struct StateCase {
  bool connected;
  bool reachable;
  // Used both as the number of top rows and as the board's total.
  int rows;
  bool downloading, uploading, initialized;
  Shown shown;
  float headerLoader;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << ShownName(c.shown) << (c.connected ? "" : " signed out") << (c.reachable ? "" : " without a board");
}


// Adds the parameter to the existing fixture, so the cases share its scene, service and helpers.
class LeaderboardUIStates : public LeaderboardUITest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(LeaderboardUIStates, ShowExactlyOneStateAndFadeItInOnRealTime) {
  const StateCase& c = GetParam();
  service.connected = c.connected;
  service.reachable = c.reachable;
  service.board.top = RankedRows(c.rows);
  service.board.total = static_cast<std::uint32_t>(c.rows);
  service.board.downloading = c.downloading;
  service.board.uploading = c.uploading;
  service.board.initialized = c.initialized;
  // The fade runs while the game is stopped, as it must on the pause screen.
  resultstest::ScopedTimeScale stopped(0.0f);
  // The service must be set up completely before this call, because the state is checked right
  // after it, before another frame runs.
  panel->SetWorldAndLevel({"01", "02"});
  EXPECT_EQ(ShownStates(), std::vector<Shown>{c.shown});
  EXPECT_EQ(HeaderLoaderAlpha(), c.headerLoader);
  // The group is switched on at once, but its alpha takes time to reach 1.
  game.RunFor(0.6);
  EXPECT_FLOAT_EQ(Group(c.shown)->alpha, 1.0f);
  if (c.connected && c.reachable) {
    EXPECT_EQ(service.asked, "01-02");
  }
}

// The cases also fix which condition wins. Being signed out hides a board that has rows, and a
// missing board is offline even with the download flag set. Rows are shown during an upload while
// the header loader stays visible. An empty board is loading while it downloads, has no entries
// once initialized, and is offline if it is neither.
INSTANTIATE_TEST_SUITE_P(
    Services, LeaderboardUIStates,
    ::testing::Values(StateCase{false, true, 3, false, false, true, Shown::Disconnected, 0.0f},
                      StateCase{true, false, 0, true, false, false, Shown::Offline, 0.0f},
                      StateCase{true, true, 0, true, false, false, Shown::Loading, 1.0f},
                      StateCase{true, true, 3, false, true, true, Shown::Entries, 1.0f},
                      StateCase{true, true, 0, false, false, true, Shown::NoEntries, 0.0f},
                      StateCase{true, true, 0, false, false, false, Shown::Offline, 0.0f}),
    [](const ::testing::TestParamInfo<StateCase>& named) {
      // Test names in a suite must be unique, and Offline occurs twice; the suffixes tell a
      // missing board from one that never fetched.
      const StateCase& c = named.param;
      return ShownName(c.shown) + (c.connected ? "" : "WhenSignedOut") + (c.reachable ? "" : "WithoutABoard") +
             (c.shown == Shown::Offline && c.reachable ? "WhenTheBoardNeverFetched" : "");
    });

TEST_F(LeaderboardUITest, APlayerFarDownSeesTheTopFiveThenTheRowsAroundThem) {
  service.board.total = 20;
  service.board.initialized = true;
  service.board.top = RankedRows(10);
  service.board.near = RankedRows(3, 14, 15);
  panel->SetWorldAndLevel({"01", "02"});
  const std::vector<std::string> names = {"1. Racer 1",  "2. Racer 2",  "3. Racer 3",  "4. Racer 4",
                                          "5. Racer 5",  "14. Racer 14", "15. Racer 15", "16. Racer 16"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(RowShown(i)) << i;
    EXPECT_EQ(RowName(i), names[static_cast<std::size_t>(i)]);
  }
  EXPECT_TRUE(panel->dividerThickInstance->gameObject().activeSelf());
  EXPECT_TRUE(panel->dividerThinInstance->gameObject().activeSelf());
  // The player's own row stands out; the others do not.
  EXPECT_TRUE(Row(6).usernameText->settings().bold);
  EXPECT_FLOAT_EQ(Row(6).highlight->color.a, 1.0f);
  EXPECT_FALSE(Row(5).usernameText->settings().bold);
  EXPECT_FLOAT_EQ(Row(5).highlight->color.a, 0.0f);
  // The player's score is 60000 + 1000 * 15 = 75000 milliseconds, or one minute and fifteen
  // seconds.
  EXPECT_EQ(Row(6).scoreText->text(), "01:15.000");

  // The player climbs to sixth: the top eight, no thick divider, no line left over.
  service.board.top = RankedRows(10, 1, 6);
  // The near rows from before are still on the board, so the player's place among the top rows
  // alone has to end the split. The direct call saves waiting for the next poll.
  panel->UpdateEntries();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(RowName(i), std::to_string(i + 1) + ". Racer " + std::to_string(i + 1));
  EXPECT_FALSE(panel->dividerThickInstance->gameObject().activeSelf());
}

TEST_F(LeaderboardUITest, NamesFromOutsideAreShownAsWrittenAndAMissingNameAsNothing) {
  service.board.initialized = true;
  service.board.total = 2;
  // The first name carries markup that would change the row if it were parsed; the second is
  // absent, not empty, and must leave just the rank.
  service.board.top = {{std::string("<sprite=\"x\" index=0><size=400>Big</size>"), 1, 1000, false},
                       {std::nullopt, 2, 2000, false}};
  panel->SetWorldAndLevel({"01", "02"});
  EXPECT_EQ(RowName(0), "1. " + engine::RichText::Escape("<sprite=\"x\" index=0><size=400>Big</size>"));
  EXPECT_NE(RowName(0).find("Big"), std::string::npos);
  EXPECT_EQ(RowName(0).find("<size=400>"), std::string::npos) << "the tags are not left for the parser";
  EXPECT_EQ(RowName(1), "2. ");
}

TEST_F(LeaderboardUITest, TheCountIsSetWhenTheEntriesFirstShowAndRowsRefreshEveryTwoSecondsWhilePaused) {
  service.board.initialized = true;
  service.board.total = 3;
  service.board.top = RankedRows(3);
  panel->SetWorldAndLevel({"01", "02"});
  EXPECT_EQ(TotalArguments(), std::vector<std::string>{"3"});
  EXPECT_TRUE(panel->leaderboardTotalEntries->gameObject().activeSelf());

  resultstest::ScopedTimeScale stopped(0.0f);
  service.board.total = 4;
  service.board.top = RankedRows(4);
  // The two waits bracket the interval: 1.5 s falls short of it, and 0.7 s more makes 2.2 s, just
  // past one refresh. The fourth row, index 3, exists only in the new data.
  game.RunFor(1.5);
  EXPECT_FALSE(RowShown(3)) << "no refresh before 2 s";
  game.RunFor(0.7);
  EXPECT_TRUE(RowShown(3)) << "refreshed on real time";
  EXPECT_EQ(TotalArguments(), std::vector<std::string>{"3"}) << "the count stays as first shown";

  // Leaving the entries state and coming back shows the count anew.
  service.reachable = false;
  // With no board to be had, the panel leaves the entries state, which hides the count; the return
  // below then has to set it again from the current total, 4.
  panel->UpdateEntries();
  EXPECT_EQ(ShownStates(), std::vector<Shown>{Shown::Offline});
  EXPECT_FALSE(panel->leaderboardTotalEntries->gameObject().activeSelf());
  service.reachable = true;
  panel->UpdateEntries();
  EXPECT_EQ(TotalArguments(), std::vector<std::string>{"4"});
}

TEST_F(LeaderboardUITest, NothingIsShownBeforeALevelIsSet) {
  panel->UpdateEntries();
  // Long enough for one poll to come round, so the timer has to respect the missing level as well
  // as the direct call.
  game.RunFor(2.2);
  EXPECT_TRUE(ShownStates().empty());
  // The fake writes at least a dash on every lookup, so an empty string means no board was ever
  // asked for.
  EXPECT_TRUE(service.asked.empty());
}

TEST_F(LeaderboardUITest, TheSignInButtonSignsInThenFetchesTheBoardItShows) {
  engine::FakeGameServices services;
  // Declared after the services it points to, so it is destroyed first and never outlives them.
  resultstest::ScopedGameServices current(services);
  services.SetInteractiveSignInStatus(engine::GameServices::SignInStatus::Success);
  service.connected = false;
  panel->SetWorldAndLevel({"02", "03"});
  ASSERT_EQ(ShownStates(), std::vector<Shown>{Shown::Disconnected});
  // Lets the sign-in group fade in fully before its button is tapped.
  game.RunFor(0.6);

  service.board.initialized = true;
  service.board.total = 1;
  service.board.top = RankedRows(1);
  engine::RectTransform* button = panel->connectAccountButton->GetComponent<engine::RectTransform>();
  ASSERT_NE(button, nullptr);
  service.connected = true;  // what the sign-in will give
  resultstest::Tap(game, *button);
  // The result arrives some frames after the tap, so it is waited for. Exactly one start is
  // expected, while the board may be fetched more than once.
  EXPECT_TRUE(game.RunUntil([&] { return service.inits == 1; }, 30)) << "the service starts again after the sign-in";
  EXPECT_GE(service.board.fetches, 1) << "and the board shown is fetched again";
  EXPECT_EQ(ShownStates(), std::vector<Shown>{Shown::Entries});
}

TEST_F(LeaderboardUITest, ACancelledSignInGoesBackToTheSignInStateAtTheNextPoll) {
  engine::FakeGameServices services;
  resultstest::ScopedGameServices current(services);
  services.SetInteractiveSignInStatus(engine::GameServices::SignInStatus::Canceled);
  service.connected = false;
  panel->SetWorldAndLevel({"01", "01"});
  game.RunFor(0.6);
  panel->ConnectAccount();
  // The loading state shows as soon as the call returns, before the sign-in's answer has had a
  // frame to arrive.
  EXPECT_EQ(ShownStates(), std::vector<Shown>{Shown::Loading});
  game.RunFor(2.2);
  // A cancelled sign-in must not start the service again; the poll within the 2.2 s finds the
  // account still signed out and restores the earlier state.
  EXPECT_EQ(service.inits, 0);
  EXPECT_EQ(ShownStates(), std::vector<Shown>{Shown::Disconnected});
}

}  // namespace
