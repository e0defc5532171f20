/*
 * Exercises the desktop game services without a document and the in-memory fake that other tests
 * can steer. Requests are answered during later engine frames, so the tests make their requests,
 * run frames, and then inspect what the callbacks stored. Two helpers make a batch of different
 * requests and gather the answers in one list, so a single comparison checks their number, order
 * and content. The tests of the fake also cover its controls for statuses, delivery, latency and
 * failures.
 */
#include "engine/gameservices/GameServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gameservices/DesktopGameServices.h"
#include "engine/gameservices/FakeGameServices.h"

using engine::DesktopGameServices;
using engine::FakeGameServices;
using engine::GameServices;
using engine::Leaderboards;
using engine::SavedGameMetadata;
using engine::SavedGames;
using Status = SavedGames::Status;
using SignInStatus = GameServices::SignInStatus;

namespace {

// Makes every kind of saved-game request once; each answer lands in `answers`.
void requestEverything(SavedGames& games, std::vector<Status>& answers) {
  const SavedGameMetadata game{"slot.json", "", {}};
  // The callbacks differ in what follows the status: metadata, bytes, a list or nothing. The
  // variadic lambda fits them all and drops the rest. It refers to the caller's vector, which must
  // live until the answers have been delivered.
  auto keep = [&answers](Status status, auto&&...) { answers.push_back(status); };
  games.OpenWithAutomaticConflictResolution("slot.json", SavedGames::DataSource::ReadCacheOrNetwork,
                                            SavedGames::ConflictResolution::UseMostRecentlySaved, keep);
  games.ReadBinaryData(game, keep);
  games.CommitUpdate(game, {}, {'{', '}'}, keep);
  games.FetchAllSavedGames(SavedGames::DataSource::ReadCacheOrNetwork, keep);
  // The requests follow a saved game's life, with the open first and the delete last, so the ones
  // between have a game to work on.
  games.Delete(game, keep);
}

// Makes every kind of sign-in, achievement and leaderboard request once; each answer is
// written down as text in `answers`.
void requestServices(GameServices& services, std::vector<std::string>& answers) {
  // As above, the callbacks refer to the caller's list, so it has to outlive the frames that
  // deliver them.
  services.AuthenticateSilent(
      [&](SignInStatus s) { answers.push_back("silent " + std::string(GameServices::SignInStatusName(s))); });
  services.AuthenticateInteractive(
      [&](SignInStatus s) { answers.push_back("interactive " + std::string(GameServices::SignInStatusName(s))); });
  services.achievements().LoadAchievements([&](std::optional<engine::Achievements::List> list) {
    // A null list and an empty one are written differently, because null means the request was
    // refused while "achievements 0" would be a real answer.
    answers.push_back(list ? "achievements " + std::to_string(list->size()) : "achievements null");
  });
  services.leaderboards().ReportScore(
      1234, "board", [&](bool ok) { answers.push_back(ok ? "report ok" : "report failed"); });
  services.leaderboards().LoadScores("board", Leaderboards::Start::TopScores, 10, Leaderboards::Collection::Public,
                                     Leaderboards::TimeSpan::AllTime, [&](engine::LeaderboardScoreData data) {
                                       answers.push_back("scores " + std::to_string(data.scores.size()));
                                     });
  services.leaderboards().LoadUsers({"local-player", "desktop-player"}, [&](std::vector<engine::UserProfile> users) {
    answers.push_back("users " + std::to_string(users.size()));
  });
}

// Runs one frame itself, which also delivers other answers that are due by then. If no answer
// comes, the result is the default, without scores.
engine::LeaderboardScoreData loadScores(engine::Engine& engine, GameServices& services, Leaderboards::Start start,
                                        int rows) {
  engine::LeaderboardScoreData result;
  services.leaderboards().LoadScores("board", start, rows, Leaderboards::Collection::Public,
                                     Leaderboards::TimeSpan::AllTime,
                                     [&](engine::LeaderboardScoreData data) { result = std::move(data); });
  engine.Frame(1.0 / 60.0);
  return result;
}

// Keeps just the ranks, in the order of the rows, so a whole window of a board can be compared
// with a short list of numbers.
std::vector<std::uint32_t> ranksOf(const engine::LeaderboardScoreData& data) {
  std::vector<std::uint32_t> ranks;
  for (const auto& score : data.scores) ranks.push_back(score.rank);
  return ranks;
}

}  // namespace

TEST(GameServicesTest, TheDesktopStandInIsSignedOutAndRefusesEverythingLaterAndOnce) {
  engine::Engine engine;
  EXPECT_FALSE(GameServices::Current().IsSignedIn());
  DesktopGameServices services;
  std::vector<Status> saved;
  std::vector<std::string> answers;
  requestEverything(services.savedGames(), saved);
  requestServices(services, answers);
  // A callback run inside the request would surprise callers that are still setting up their own
  // state, so both lists must be empty until a frame runs.
  EXPECT_TRUE(saved.empty() && answers.empty()) << "answered inside the call";
  engine.Frame(1.0 / 60.0);
  // The second frame would reveal an answer delivered twice, as the lists below would then be too
  // long.
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(saved, std::vector<Status>(5, Status::AuthenticationError));
  EXPECT_EQ(answers, (std::vector<std::string>{"silent InternalError", "interactive Canceled", "achievements null",
                                                "report failed", "scores 0", "users 0"}));
  EXPECT_FALSE(services.IsSignedIn());
  EXPECT_EQ(services.LocalUserId(), "");
  EXPECT_EQ(services.InternetReachability(), GameServices::Reachability::NotReachable);
}

TEST(GameServicesTest, TheDesktopStandInCanSignInAsOneLocalPlayerKeptInMemory) {
  engine::Engine engine;
  DesktopGameServices services(DesktopGameServices::SignIn::Accepted);
  std::vector<std::string> answers;
  bool signedInWhenAnswered = false;
  // Both sign-ins are requested before any frame runs. They are answered in that order, so the
  // silent one still fails although the interactive one after it succeeds.
  services.AuthenticateSilent([&](SignInStatus s) { answers.push_back(std::string(GameServices::SignInStatusName(s))); });
  services.AuthenticateInteractive([&](SignInStatus s) {
    answers.push_back(std::string(GameServices::SignInStatusName(s)));
    // Records the state as seen from inside the callback: the player must already be signed in
    // when the answer arrives, not just after the frame.
    signedInWhenAnswered = services.IsSignedIn();
  });
  EXPECT_FALSE(services.IsSignedIn()) << "signed in before the answer";
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(answers, (std::vector<std::string>{"InternalError", "Success"}));
  EXPECT_TRUE(signedInWhenAnswered);
  EXPECT_EQ(services.LocalUserId(), "desktop-player");
  EXPECT_NE(services.InternetReachability(), GameServices::Reachability::NotReachable);

  answers.clear();
  services.achievements().Unlock("first-bolt");
  // The slowest time comes last and is still answered with "ok": a report can succeed without
  // changing the board. Of 5000, 4000 and 6000 the board keeps 4000.
  for (std::int64_t time : {5000, 4000, 6000}) {
    services.leaderboards().ReportScore(time, "board", [&](bool ok) { answers.push_back(ok ? "ok" : "failed"); });
  }
  std::optional<engine::Achievements::List> list;
  services.achievements().LoadAchievements([&](std::optional<engine::Achievements::List> l) { list = l; });
  std::vector<engine::UserProfile> users;
  services.leaderboards().LoadUsers({"desktop-player"}, [&](std::vector<engine::UserProfile> u) { users = u; });
  std::vector<Status> saved;
  requestEverything(services.savedGames(), saved);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(answers, std::vector<std::string>(3, "ok"));
  ASSERT_TRUE(list && list->size() == 1u);
  EXPECT_EQ((*list)[0].id, "first-bolt");
  EXPECT_TRUE((*list)[0].completed);
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].userName, "Desktop Player");
  EXPECT_EQ(saved, std::vector<Status>(5, Status::Success)) << "saved games work while signed in";

  const engine::LeaderboardScoreData top = loadScores(engine, services, Leaderboards::Start::TopScores, 10);
  // Three reports by the same player leave one row, since the board holds one best time per
  // player.
  ASSERT_EQ(top.scores.size(), 1u);
  EXPECT_EQ(top.scores[0].value, 4000) << "the best time stays";
  EXPECT_EQ(top.approxCount, 1u);

  bool silentAgain = false;
  services.AuthenticateSilent([&](SignInStatus s) { silentAgain = s == SignInStatus::Success; });
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(silentAgain) << "a signed-in player signs in silently";
}

TEST(GameServicesTest, CurrentServicesCanBeReplacedAndRestored) {
  FakeGameServices fake;
  fake.SetSignedIn(true);
  GameServices::SetCurrent(&fake);
  EXPECT_TRUE(GameServices::Current().IsSignedIn());
  // Passing null brings the default services back. This has to happen before the local fake is
  // destroyed, because the current services would otherwise still refer to it, also in later
  // tests.
  GameServices::SetCurrent(nullptr);
  EXPECT_FALSE(GameServices::Current().IsSignedIn());
}

TEST(GameServicesTest, TheFakeKeepsSavedGamesAndAnswersInjectedStatuses) {
  engine::Engine engine;
  FakeGameServices fake;
  std::vector<Status> answers;
  requestEverything(fake, answers);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(answers, std::vector<Status>(5, Status::AuthenticationError)) << "signed out";
  // An empty optional means that no such game exists, so the refused open above created nothing.
  // An existing game without content gives an empty string instead, as checked further down.
  EXPECT_FALSE(fake.Text("slot.json"));

  fake.SetSignedIn(true);
  std::optional<SavedGameMetadata> opened;
  fake.OpenWithAutomaticConflictResolution("slot.json", SavedGames::DataSource::ReadCacheOrNetwork,
                                           SavedGames::ConflictResolution::UseMostRecentlySaved,
                                           [&](Status, SavedGameMetadata game) { opened = game; });
  engine.Frame(1.0 / 60.0);
  ASSERT_TRUE(opened);
  EXPECT_EQ(fake.Text("slot.json"), "") << "the open creates";

  fake.CommitUpdate(*opened, {std::chrono::seconds(42), "Saved at noon"}, {'{', '}'}, [](Status, SavedGameMetadata) {});
  std::vector<SavedGameMetadata> listed;
  // Requested in the same frame as the commit, yet the list already shows the new time and
  // description, so the two take effect in the order they were made.
  fake.FetchAllSavedGames(SavedGames::DataSource::ReadCacheOrNetwork,
                          [&](Status, std::vector<SavedGameMetadata> games) { listed = games; });
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(fake.Text("slot.json"), "{}");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].totalTimePlayed.count(), 42);
  EXPECT_EQ(listed[0].description, "Saved at noon");
  // The signed-out commit made by requestEverything is not among the recorded ones.
  ASSERT_EQ(fake.commits().size(), 1u);

  // The injected status applies to this kind of request only in so far as the test shows: the
  // delete now answers InternalError although the player is signed in and the game exists.
  fake.SetStatus(FakeGameServices::Request::Delete, Status::InternalError);
  std::optional<Status> deleted;
  fake.Delete(*opened, [&](Status status) { deleted = status; });
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(deleted, Status::InternalError);
  EXPECT_TRUE(fake.Text("slot.json")) << "a failed request changes nothing";
  // Requests are counted even when they are refused: one delete came from requestEverything while
  // signed out, the other is the failed one above.
  EXPECT_EQ(fake.RequestCount(FakeGameServices::Request::Delete), 2);
  EXPECT_EQ(SavedGames::StatusName(Status::InternalError), "InternalError");
}

TEST(GameServicesTest, TheFakeSignsInOnlyWhenTheAnswerArrives) {
  engine::Engine engine;
  FakeGameServices fake;
  fake.SetDebugLogEnabled(false);
  fake.Activate();
  EXPECT_FALSE(fake.debugLogEnabled());
  EXPECT_TRUE(fake.activated());

  fake.SetInteractiveSignInStatus(SignInStatus::Success);
  std::vector<std::string> seen;
  // Reading the user id inside the callback shows that the fake changes its state before it calls
  // back.
  fake.AuthenticateInteractive([&](SignInStatus) { seen.push_back(fake.LocalUserId()); });
  EXPECT_FALSE(fake.IsSignedIn());
  EXPECT_EQ(fake.LocalUserId(), "");
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(seen, std::vector<std::string>{"local-player"});
  EXPECT_TRUE(fake.IsSignedIn());

  // A failure answer does not sign out a signed-in player.
  fake.SetSilentSignInStatus(SignInStatus::Canceled);
  fake.AuthenticateSilent([](SignInStatus) {});
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(fake.IsSignedIn());
}

TEST(GameServicesTest, AnAnswerInFlightOutlivesTheServicesThatPostedIt) {
  engine::Engine engine;
  std::optional<SignInStatus> status;
  {
    // The fake dies before the frame runs, while the engine and the status outlive it. A
    // successful answer normally also signs the fake in, so the posted work must cope with the
    // fake being gone.
    FakeGameServices fake;
    fake.SetInteractiveSignInStatus(SignInStatus::Success);
    fake.AuthenticateInteractive([&](SignInStatus s) { status = s; });
  }
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(status, SignInStatus::Success);
}

TEST(GameServicesTest, TheFakesDeliveryCanBeDelayedDoubledOrWithheld) {
  engine::Engine engine;
  FakeGameServices fake;
  fake.SetSignedIn(true);
  int reports = 0;
  int loads = 0;
  int users = 0;
  // The delivery is set per kind of request and has to be in place before the request is made.
  fake.SetDelivery(FakeGameServices::Request::ReportScore, FakeGameServices::Delivery::Twice);
  fake.SetDelivery(FakeGameServices::Request::LoadScores, FakeGameServices::Delivery::Never);
  fake.leaderboards().ReportScore(900, "board", [&](bool) { ++reports; });
  fake.leaderboards().LoadScores("board", Leaderboards::Start::TopScores, 10, Leaderboards::Collection::Public,
                                 Leaderboards::TimeSpan::AllTime, [&](engine::LeaderboardScoreData) { ++loads; });
  // Set after the first two requests, so the reports below still arrive in the first frame. With a
  // latency of 3 the users are absent after frames one and two and arrive in the third.
  fake.SetLatency(3);
  fake.leaderboards().LoadUsers({"local-player"}, [&](std::vector<engine::UserProfile>) { ++users; });
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(reports, 2);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(users, 0) << "answered before its latency";
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(users, 1);
  // Further frames give a withheld answer the chance to turn up late and a delivered one the
  // chance to repeat.
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60.0);
  EXPECT_EQ(loads, 0);
  // A request whose answer is withheld still counts as made.
  EXPECT_EQ(fake.RequestCount(FakeGameServices::Request::LoadScores), 1);
  EXPECT_EQ(users, 1);
}

TEST(GameServicesTest, TheFakesAchievementStoreAnswersTheListNullOrRecordsUnlocks) {
  engine::Engine engine;
  FakeGameServices fake;
  fake.SetAchievement("a", true);
  fake.SetAchievement("b", false);
  std::vector<std::optional<engine::Achievements::List>> lists;
  // Each call adds one entry to the lists, so their index tells at which point of the test the
  // list was loaded.
  auto load = [&] {
    fake.achievements().LoadAchievements([&](std::optional<engine::Achievements::List> l) { lists.push_back(l); });
    engine.Frame(1.0 / 60.0);
  };

  load();
  fake.achievements().Unlock("b");
  EXPECT_FALSE(fake.IsAchievementCompleted("b")) << "signed out, the account is untouched";

  fake.SetSignedIn(true);
  load();
  fake.achievements().Unlock("b");
  // "c" was never set up, so this unlock has to add it to the account as completed, which makes
  // the third list one longer.
  fake.achievements().Unlock("c");
  load();
  // Makes the answer null although the player is signed in, a case that callers cannot tell from
  // being signed out by the list alone.
  fake.SetNullAchievementList(true);
  load();

  ASSERT_EQ(lists.size(), 4u);
  EXPECT_FALSE(lists[0]) << "signed out";
  ASSERT_TRUE(lists[1] && lists[1]->size() == 2u);
  EXPECT_EQ((*lists[1])[0].id, "a");
  EXPECT_FALSE((*lists[1])[1].completed);
  ASSERT_TRUE(lists[2] && lists[2]->size() == 3u);
  EXPECT_TRUE((*lists[2])[1].completed);
  EXPECT_EQ((*lists[2])[2].id, "c");
  EXPECT_FALSE(lists[3]);
  // The record holds the calls, not their effects: the first "b" is the unlock made while signed
  // out.
  EXPECT_EQ(fake.unlocks(), (std::vector<std::string>{"b", "b", "c"}));
}

TEST(GameServicesTest, TheFakesBoardRanksAscendingAndCentresOnThePlayer) {
  engine::Engine engine;
  FakeGameServices fake;
  fake.SetSignedIn(true);
  // The times run from 1000 to 2400 in steps of 100, so user0 is the fastest and user number i has
  // rank i + 1.
  for (int i = 0; i < 15; ++i) fake.SetScore("board", "user" + std::to_string(i), 1000 + 100 * i);

  struct Case {
    Leaderboards::Start start;
    int playerTime;  // 0: the player has no score
    int rows;
    std::vector<std::uint32_t> ranks;
  };
  // At 1350 four users are faster, so the player is fifth and four rows start two above, at rank
  // 3. At 1050 the player is second and the window is held at rank 1. At 2150 the player is
  // thirteenth of 16, and ten rows are moved up to end at 16, starting at 7. A centred request
  // without a player score gives no rows.
  const std::vector<Case> cases = {
      {Leaderboards::Start::TopScores, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {Leaderboards::Start::PlayerCentered, 0, 10, {}},
      {Leaderboards::Start::PlayerCentered, 1350, 4, {3, 4, 5, 6}},
      {Leaderboards::Start::PlayerCentered, 1050, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {Leaderboards::Start::PlayerCentered, 2150, 10, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {Leaderboards::Start::TopScores, 900, 0, {}},
  };
  for (const Case& c : cases) {
    // A new fake for each case keeps one case's player time from staying on the board of the next.
    FakeGameServices board;
    board.SetSignedIn(true);
    for (int i = 0; i < 15; ++i) board.SetScore("board", "user" + std::to_string(i), 1000 + 100 * i);
    if (c.playerTime) board.SetScore("board", "local-player", c.playerTime);
    const engine::LeaderboardScoreData data = loadScores(engine, board, c.start, c.rows);
    EXPECT_EQ(ranksOf(data), c.ranks) << "player at " << c.playerTime << ", " << c.rows << " rows";
    // The count covers the whole board and not the rows returned, so it is 15 even when a centred
    // request finds no player. Asking for no rows gives 0.
    EXPECT_EQ(data.approxCount, c.rows > 0 ? (c.playerTime ? 16u : 15u) : 0u);
  }

  engine::LeaderboardScoreData top = loadScores(engine, fake, Leaderboards::Start::TopScores, 3);
  ASSERT_EQ(top.scores.size(), 3u);
  EXPECT_EQ(top.scores[0].userId, "user0");
  EXPECT_EQ(top.scores[2].value, 1200);
}

TEST(GameServicesTest, TheFakesReportsKeepTheBestTimeAndCanFail) {
  engine::Engine engine;
  FakeGameServices fake;
  fake.SetSignedIn(true);
  fake.SetScore("board", "rival", 1500);
  std::vector<bool> results;
  // Runs a frame per report, so the results line up with the calls and the next step sees the
  // board already changed.
  auto report = [&](std::int64_t time) {
    fake.leaderboards().ReportScore(time, "board", [&](bool ok) { results.push_back(ok); });
    engine.Frame(1.0 / 60.0);
  };
  auto playerTime = [&] {
    // The range refers to a member of the returned object, which keeps that object alive for the
    // whole loop.
    for (const auto& s : loadScores(engine, fake, Leaderboards::Start::TopScores, 10).scores) {
      if (s.userId == "local-player") return s.value;
    }
    // The lambda's return type is deduced, so this has to have the same type as the score's value.
    // The -1 stands for a player without a row.
    return std::int64_t{-1};
  };
  report(2000);
  report(2500);
  EXPECT_EQ(playerTime(), 2000) << "a slower time does not replace the best";
  report(1000);
  // 1000 beats the rival's 1500, so the player must come first when a single row is asked for.
  EXPECT_EQ(loadScores(engine, fake, Leaderboards::Start::TopScores, 1).scores.at(0).userId, "local-player");

  fake.SetReportsFail(true);
  report(500);
  EXPECT_EQ(playerTime(), 1000) << "a failed report changes nothing";
  fake.SetReportsFail(false);
  fake.SetSignedIn(false);
  report(400);
  // Signing in again is needed to read the board; the 400 reported while signed out must not have
  // reached it.
  fake.SetSignedIn(true);
  EXPECT_EQ(playerTime(), 1000);
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, false}));
  ASSERT_EQ(fake.scoreReports().size(), 5u);
  // Reports are recorded whether they succeed or not, so index 3 is the 500 that failed.
  EXPECT_EQ(fake.scoreReports()[3].value, 500);
  EXPECT_EQ(fake.scoreReports()[3].boardId, "board");

  // The board still has the rival and the player, so the empty answer comes from this switch and
  // not from missing data.
  fake.SetNoScores(true);
  const engine::LeaderboardScoreData none = loadScores(engine, fake, Leaderboards::Start::TopScores, 10);
  EXPECT_TRUE(none.scores.empty());
}

TEST(GameServicesTest, TheFakesProfilesLeaveOutUnknownUsers) {
  engine::Engine engine;
  FakeGameServices fake;
  fake.SetSignedIn(true);
  fake.SetLocalPlayer("me", "Me");
  fake.SetProfile("rival", "Rival");
  fake.SetReachability(GameServices::Reachability::NotReachable);
  std::vector<engine::UserProfile> users;
  fake.leaderboards().LoadUsers({"ghost", "rival", "me"}, [&](std::vector<engine::UserProfile> u) { users = u; });
  engine.Frame(1.0 / 60.0);
  // The unknown "ghost" is dropped without leaving a gap and the others keep the order of the
  // request. Callers therefore have to match profiles by id, since the positions no longer agree.
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].userName, "Rival");
  EXPECT_EQ(users[1].id, "me");
  EXPECT_EQ(fake.LocalUserId(), "me");
  EXPECT_EQ(fake.InternetReachability(), GameServices::Reachability::NotReachable);
}
