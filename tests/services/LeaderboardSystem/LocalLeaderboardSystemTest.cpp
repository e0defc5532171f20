/*
 * Tests the leaderboards kept on the device: boards held in memory, with one JSON document behind
 * them. InitSystem reads the document in the background, and until that is done no board is handed
 * out and no time is accepted. After that a new time changes the rows at once, while the write of
 * the document lands later, so the tests check memory directly and wait for the file. Damaged
 * documents, a system destroyed during its read, and a reset are covered as well.
 */
#include "services/LeaderboardSystem/LocalLeaderboardSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/files/Files.h"
#include "foundation/FileSystem/AndroidFileSystem.h"
#include "tests/foundation/FileSystem/DocumentStoreFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using Velmora::LeaderboardEntryData;

namespace {

// The device-only service over the store the game runs on, signed out, so the document is a
// local file beside the data directory.
class LocalLeaderboardSystemTest : public DocumentStoreFixture {
 protected:
  std::unique_ptr<LocalLeaderboardSystem> MakeSystem() {
    // The system gets the store through a callback that reads the fixture's member, so it must not
    // outlive the fixture.
    return std::make_unique<LocalLeaderboardSystem>([this] { return &store; });
  }
  // Waits for the read to finish; a board asked for sooner would be null.
  void Init(LocalLeaderboardSystem& system) {
    system.InitSystem();
    Await(system.initialization());
  }
  std::string DocumentPath() const { return Local("leaderboards.json"); }
  void WriteDocument(const std::string& text) {
    // A document is written before any system has run, so the directory may not exist yet.
    std::filesystem::create_directories(dataDir);
    ASSERT_TRUE(engine::Files::WriteAtomic(DocumentPath(), text));
  }
  // The stored document once the write in flight has landed and it holds what the test needs.
  nlohmann::ordered_json StoredWhen(const std::function<bool(const nlohmann::ordered_json&)>& holds) {
    nlohmann::ordered_json document;
    EXPECT_TRUE(PumpUntil([&] {
      // With exceptions off, a missing or unfinished text parses to a discarded value, and the
      // predicate is not asked until a later try succeeds. The ordered type keeps the members in
      // file order, which the board-order test relies on.
      document = nlohmann::ordered_json::parse(Stored(DocumentPath()), nullptr, false);
      return !document.is_discarded() && holds(document);
    })) << Stored(DocumentPath());
    return document;
  }

  Velmora::AndroidFileSystem store;
};

// Takes the rows as the board holds them, without sorting, so a comparison checks the order too.
std::vector<std::uint32_t> Scores(const Velmora::ILeaderboard& board) {
  std::vector<std::uint32_t> scores;
  for (const LeaderboardEntryData& row : board.topScores()) scores.push_back(row.Score);
  return scores;
}
std::vector<std::uint32_t> Ranks(const Velmora::ILeaderboard& board) {
  std::vector<std::uint32_t> ranks;
  for (const LeaderboardEntryData& row : board.topScores()) ranks.push_back(row.GlobalRank);
  return ranks;
}

TEST_F(LocalLeaderboardSystemTest, WithoutADocumentThereAreThirtyEmptyBoardsThatReadAsFetched) {
  auto system = MakeSystem();
  Init(*system);
  EXPECT_EQ(system->fileName, "leaderboards.json");
  EXPECT_EQ(system->filePath, dataDir + "/");
  ASSERT_EQ(system->leaderboardMap.size(), 30u);
  // Keys here join world and level with a hyphen, where the online boards use an underscore.
  EXPECT_EQ(system->leaderboardMap.begin()->first, "01-01");
  EXPECT_EQ(system->leaderboardMap.rbegin()->first, "05-06");
  Velmora::ILeaderboard* board = system->GetLeaderboard("01", "02");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->ID(), "01-02");
  // True without any FetchData, since reading the document is all the loading these boards need.
  EXPECT_TRUE(board->IsInitialized());
  EXPECT_FALSE(board->HasEntries());
  EXPECT_FALSE(board->IsDownloading());
  EXPECT_EQ(board->totalEntries(), 0u);
  // Holds although the store is signed out: local boards need no account.
  EXPECT_TRUE(system->IsAccountConnected());
}

// Each step adds one time to the same board; the rows after it, best first.
struct ScoreStep {
  const char* name;
  std::uint32_t score;
  // The whole board as it must stand after this step, including the rows of the steps before.
  std::vector<std::uint32_t> scores;
};

TEST_F(LocalLeaderboardSystemTest, EachDistinctTimeAddsOneRowAndEqualTimesKeepTheOlderRow) {
  const std::vector<ScoreStep> steps = {
      {"the first time is the only row", 75500, {75500}},
      {"a better time goes first", 61250, {61250, 75500}},
      {"the same time again changes nothing", 61250, {61250, 75500}},
      {"a worse time goes last", 90001, {61250, 75500, 90001}},
  };
  auto system = MakeSystem();
  Init(*system);
  for (const ScoreStep& step : steps) {
    SCOPED_TRACE(step.name);
    system->SetLeaderboardScore("01", "02", step.score);
    const Velmora::ILeaderboard& board = *system->GetLeaderboard("01", "02");
    EXPECT_EQ(Scores(board), step.scores);
    std::vector<std::uint32_t> ranks;
    // Ranks must run from 1 without gaps: three rows give 1, 2, 3.
    for (std::uint32_t i = 1; i <= step.scores.size(); ++i) ranks.push_back(i);
    EXPECT_EQ(Ranks(board), ranks);
    EXPECT_EQ(board.totalEntries(), step.scores.size());
    for (const LeaderboardEntryData& row : board.topScores()) {
      // A time given without a name is stored as "Player" and is not marked as the current user's.
      EXPECT_EQ(row.Username, std::optional<std::string>("Player"));
      EXPECT_FALSE(row.IsCurrentUser);
    }
    // Every accepted time rewrites the whole document, the unchanged one included.
    const auto stored = StoredWhen([&](const nlohmann::ordered_json& d) {
      return d.contains("01-02") && d["01-02"].size() == step.scores.size();
    });
    // Boards without rows are written as well, so the document has all thirty members from the
    // first time on.
    EXPECT_EQ(stored.size(), 30u);
  }
  EXPECT_TRUE(system->GetLeaderboard("01", "01")->topScores().empty()) << "other boards are untouched";
}

TEST_F(LocalLeaderboardSystemTest, TheDocumentRoundTripsInBoardOrderAndRanksAreGivenAnewOnLoading) {
  auto first = MakeSystem();
  Init(*first);
  first->SetLeaderboardScore("02", "03", 42000);
  first->SetLeaderboardScore("02", "03", 41000);
  // Waits for two rows, because the write with just the first time may land before the second.
  const auto written = StoredWhen([](const nlohmann::ordered_json& d) {
    return d.contains("02-03") && d["02-03"].size() == 2;
  });
  std::vector<std::string> keys;
  for (const auto& [key, rows] : written.items()) keys.push_back(key);
  ASSERT_EQ(keys.size(), 30u);
  EXPECT_EQ(keys.front(), "01-01");
  EXPECT_EQ(keys[6], "02-01") << "world by world, six levels each";
  EXPECT_EQ(keys.back(), "05-06");
  // Pins the names and the order of the members. The 41000 was added second but is faster, so it
  // is written first with rank 1.
  EXPECT_EQ(written["02-03"][0].dump(), R"({"Username":"Player","GlobalRank":1,"Score":41000,"IsCurrentUser":false})");
  EXPECT_EQ(Stored(DocumentPath()).find('\n'), std::string::npos) << "compact";

  auto second = MakeSystem();
  Init(*second);
  EXPECT_EQ(Scores(*second->GetLeaderboard("02", "03")), (std::vector<std::uint32_t>{41000, 42000}));

  // A document written elsewhere: ranks in the document are not trusted, the row order is kept,
  // a missing name stays missing, and a member that is no board is left alone.
  first.reset();
  // Both systems are gone before their document is replaced, so the third one starts from the new
  // text alone.
  second.reset();
  WriteDocument(R"({"01-01":[{"Username":"A","GlobalRank":7,"Score":300,"IsCurrentUser":false},)"
                R"({"Username":null,"GlobalRank":7,"Score":100,"IsCurrentUser":true},)"
                R"({"Username":"C","GlobalRank":3,"Score":200,"IsCurrentUser":false}],"99-99":[]})");
  auto third = MakeSystem();
  Init(*third);
  const Velmora::ILeaderboard& board = *third->GetLeaderboard("01", "01");
  EXPECT_EQ(Ranks(board), (std::vector<std::uint32_t>{1, 2, 3}));
  // Loading does not sort: the slowest time stays first and gets rank 1, because ranks follow the
  // position in the document.
  EXPECT_EQ(Scores(board), (std::vector<std::uint32_t>{300, 100, 200}));
  EXPECT_EQ(board.topScores()[1].Username, std::nullopt);
  EXPECT_TRUE(board.topScores()[1].IsCurrentUser);
  EXPECT_EQ(third->leaderboardMap.count("99-99"), 0u);
  EXPECT_TRUE(third->GetLeaderboard("01", "02")->topScores().empty()) << "a board the document lacks is empty";
}

// Documents that exist but are no leaderboards document.
struct DamagedCase {
  const char* name;
  const char* text;
};

// Makes failure messages show the case's name; without it GoogleTest would print the raw bytes of
// the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }


class LocalLeaderboardDamagedDocument : public LocalLeaderboardSystemTest,
                                        public ::testing::WithParamInterface<DamagedCase> {};

// One bad row is enough to reject the whole document; none of its boards is loaded in part.
TEST_P(LocalLeaderboardDamagedDocument, IsKeptAsideWithAnErrorAndGivesEmptyBoards) {
  WriteDocument(GetParam().text);
  auto system = MakeSystem();
  // Starts before Init, because both errors are logged while the document is read.
  LogCapture log;
  Init(*system);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load file at: " + DocumentPath()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Kept the unreadable document aside as " + DocumentPath() + ".corrupt"));
  EXPECT_EQ(Stored(DocumentPath() + ".corrupt"), GetParam().text) << "the damaged text is kept as it was";
  // The damaged document is moved, not copied, so its old name is free for the next write.
  EXPECT_FALSE(std::filesystem::exists(DocumentPath()));
  ASSERT_EQ(system->leaderboardMap.size(), 30u);
  for (const auto& [key, board] : system->leaderboardMap) EXPECT_TRUE(board->topScores().empty()) << key;

  // The next time writes a fresh document; the one kept aside stays.
  system->SetLeaderboardScore("01", "01", 5000);
  // Thirty members mark a document written by the system, which none of the damaged texts has.
  const auto fresh = StoredWhen([](const nlohmann::ordered_json& d) { return d.size() == 30u; });
  EXPECT_EQ(fresh["01-01"].size(), 1u);
  EXPECT_EQ(Stored(DocumentPath() + ".corrupt"), GetParam().text);
}

// The first text breaks off and is no JSON at all; the others parse but do not fit the format.
// 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit score can hold.
INSTANTIATE_TEST_SUITE_P(
    Documents, LocalLeaderboardDamagedDocument,
    ::testing::Values(DamagedCase{"CutOffHalfway", R"({"01-01":[{"Username":"Player","GlobalRank":1,)"},
                      DamagedCase{"NotAnObject", R"([1,2,3])"},
                      DamagedCase{"BoardIsNotAList", R"({"01-01":{"Score":1}})"},
                      DamagedCase{"ScoreIsText",
                                  R"({"01-01":[{"Username":"P","GlobalRank":1,"Score":"fast","IsCurrentUser":false}]})"},
                      DamagedCase{"NegativeScore",
                                  R"({"01-01":[{"Username":"P","GlobalRank":1,"Score":-5,"IsCurrentUser":false}]})"},
                      DamagedCase{"ScoreBeyond32Bits",
                                  R"({"01-01":[{"Username":"P","GlobalRank":1,"Score":4294967296,"IsCurrentUser":false}]})"},
                      DamagedCase{"NameIsANumber",
                                  R"({"01-01":[{"Username":7,"GlobalRank":1,"Score":1,"IsCurrentUser":false}]})"},
                      DamagedCase{"RowMissingItsFlag", R"({"01-01":[{"Username":"P","GlobalRank":1,"Score":1}]})"}),
    [](const ::testing::TestParamInfo<DamagedCase>& named) { return std::string(named.param.name); });

TEST_F(LocalLeaderboardSystemTest, BeforeTheReadCompletesBoardsAreRefusedWithTheirErrors) {
  auto system = MakeSystem();
  // Not awaited on purpose. There are no boards until the read is done, so even the valid level
  // 01-01 is reported as unknown.
  system->InitSystem();
  LogCapture log;
  EXPECT_EQ(system->GetLeaderboard("01", "01"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Attempted to retrieve leaderboard for unknown level 01-01"));
  // The time is refused for good, not queued until the read completes.
  system->SetLeaderboardScore("01", "01", 1000);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Attempted to update leaderboard for unknown level 01-01"));
  Await(system->initialization());
  EXPECT_TRUE(system->GetLeaderboard("01", "01")->topScores().empty()) << "the refused time was not kept";

  log.Clear();
  EXPECT_EQ(system->GetLeaderboard("1", "1"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Attempted to retrieve leaderboard for unknown level 1-1"));
}

TEST_F(LocalLeaderboardSystemTest, AServiceGoneBeforeItsReadCompletesIsLeftAlone) {
  auto system = MakeSystem();
  system->InitSystem();
  // The task is taken out first, because the system that hands it out is destroyed on the next
  // line. Awaiting it then lets the read finish with nobody left to receive the rows.
  engine::Task<void> reading = system->initialization();
  system.reset();
  Await(reading);
}

TEST_F(LocalLeaderboardSystemTest, NamedTimesKeepEqualRowsAndMarkThePlayersOwn) {
  auto system = MakeSystem();
  Init(*system);
  // With a name given, equal times are not merged: Ana and Cy both keep their 2000, whereas the
  // same time without a name adds no second row.
  system->SetLeaderboardScore("03", "04", 2000, "Ana");
  system->SetLeaderboardScore("03", "04", 1000, "Bo");
  system->SetLeaderboardScore("03", "04", 2000, "Cy");
  const Velmora::ILeaderboard& board = *system->GetLeaderboard("03", "04");
  EXPECT_EQ(Scores(board), (std::vector<std::uint32_t>{1000, 2000, 2000}));
  EXPECT_EQ(Ranks(board), (std::vector<std::uint32_t>{1, 2, 3}));
  int current = 0;
  for (const LeaderboardEntryData& row : board.topScores()) {
    if (row.IsCurrentUser) {
      ++current;
      // The mark belongs to the time added last, so Cy's row has taken it over from the ones
      // before.
      EXPECT_EQ(row.Username, std::optional<std::string>("Cy"));
    }
  }
  EXPECT_EQ(current, 1);
}

TEST_F(LocalLeaderboardSystemTest, ResetDeletesTheDocumentAndRebuildsEmptyBoards) {
  auto system = MakeSystem();
  Init(*system);
  system->SetLeaderboardScore("01", "01", 1234);
  // Waits until the time is on disk, so the reset has a document with a row to delete.
  StoredWhen([](const nlohmann::ordered_json& d) { return d.contains("01-01") && d["01-01"].size() == 1; });

  Await(system->ResetLeaderboards());
  // Asked for after the reset has finished, so this waits for the rebuild and not for the first
  // read.
  Await(system->initialization());
  EXPECT_FALSE(std::filesystem::exists(DocumentPath()));
  ASSERT_EQ(system->leaderboardMap.size(), 30u);
  EXPECT_TRUE(system->GetLeaderboard("01", "01")->topScores().empty())
      << "the rebuild read after the deletion, not the old rows";
}

}  // namespace
