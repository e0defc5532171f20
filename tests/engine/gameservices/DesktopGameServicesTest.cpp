/*
 * Runs the desktop game services against a document on disk and checks what a later instance finds
 * there. A restart is imitated by letting one instance go out of scope and building another on the
 * same path. Answers arrive during an engine frame, so the fixture's helpers make a request, run
 * one frame and return what the callback stored. The parameterised tests at the end start from
 * damaged documents and check that the old text is set aside and a new account takes over.
 */
#include "engine/gameservices/DesktopGameServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/gameservices/GameServicesDocument.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedTestDirectory.h"

using engine::DesktopGameServices;
using engine::GameServices;
using engine::Leaderboards;
using engine::SavedGameMetadata;
using engine::SavedGames;
using SignInStatus = GameServices::SignInStatus;

namespace {

// Binary mode keeps the bytes exactly as stored, so damaged text can be compared with its copy. A
// file that cannot be opened gives an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class DesktopGameServicesTest : public ::testing::Test {
 protected:
  void frame() { engine_.Frame(1.0 / 60.0); }

  // Gives nullopt when no answer came within the frame, so a comparison with any status fails as
  // well. The callback writes to a local, so the answer has to arrive before this returns.
  std::optional<SignInStatus> signIn(GameServices& services, bool interactive) {
    std::optional<SignInStatus> answer;
    auto keep = [&](SignInStatus status) { answer = status; };
    if (interactive) {
      services.AuthenticateInteractive(keep);
    } else {
      services.AuthenticateSilent(keep);
    }
    frame();
    return answer;
  }

  // The result is empty both for a null list and for an answer that never came; a list with no
  // entries is still a value.
  std::optional<engine::Achievements::List> achievements(GameServices& services) {
    std::optional<engine::Achievements::List> list;
    services.achievements().LoadAchievements([&](std::optional<engine::Achievements::List> l) { list = l; });
    frame();
    return list;
  }

  engine::LeaderboardScoreData scores(GameServices& services, const std::string& board) {
    engine::LeaderboardScoreData data;
    services.leaderboards().LoadScores(board, Leaderboards::Start::TopScores, 10, Leaderboards::Collection::Public,
                                       Leaderboards::TimeSpan::AllTime,
                                       [&](engine::LeaderboardScoreData d) { data = std::move(d); });
    frame();
    return data;
  }

  // Reads by name alone, without opening the game first. A status other than Success leaves the
  // result empty, which differs from a saved game holding no bytes.
  std::optional<std::string> savedGame(GameServices& services, const std::string& name) {
    std::optional<std::string> text;
    services.savedGames().ReadBinaryData(SavedGameMetadata{name, "", {}}, [&](SavedGames::Status status, SavedGames::Bytes bytes) {
      if (status == SavedGames::Status::Success) text = std::string(bytes.begin(), bytes.end());
    });
    frame();
    return text;
  }

  // Members are built in the order of declaration, so the directory has to come before the
  // document path made from it.
  testsupport::ScopedTestDirectory dir_{"desktop-game-services"};
  std::string document_ = (dir_.path() / DesktopGameServices::k_DocumentName).string();
  engine::Engine engine_;
};

TEST_F(DesktopGameServicesTest, ASignInTheUnlocksTheTimesAndTheSavedGamesSurviveARestart) {
  {
    DesktopGameServices services(DesktopGameServices::SignIn::Accepted, document_);
    // A silent sign-in succeeds only for an account that remembers an earlier one, so on a new
    // account it has to be tried before the interactive sign-in changes that.
    EXPECT_EQ(signIn(services, false), SignInStatus::InternalError) << "a new account does not know the player";
    EXPECT_EQ(signIn(services, true), SignInStatus::Success);
    services.achievements().Unlock("first-bolt");
    services.leaderboards().ReportScore(61250, "board-01", [](bool) {});
    // Times rank lowest first, so 59000 replaces 61250 and is the one value expected after the
    // restart.
    services.leaderboards().ReportScore(59000, "board-01", [](bool) {});
    std::optional<SavedGameMetadata> opened;
    services.savedGames().OpenWithAutomaticConflictResolution(
        "savegamerelease0.json", SavedGames::DataSource::ReadCacheOrNetwork,
        SavedGames::ConflictResolution::UseMostRecentlySaved, [&](SavedGames::Status, SavedGameMetadata m) { opened = m; });
    // The commit below needs the metadata the open answers with, so a frame has to run between the
    // two.
    frame();
    ASSERT_TRUE(opened);
    const std::string save = "{\"TOTAL_DEATHS\":3,\"name\":\"caf\xc3\xa9\"}";
    services.savedGames().CommitUpdate(*opened, {std::chrono::seconds(75), "World 1"},
                                       SavedGames::Bytes(save.begin(), save.end()), [](SavedGames::Status, SavedGameMetadata) {});
    // These bytes are not valid UTF-8 and include a zero, so they come back whole only if the
    // document stores them in some form other than plain text.
    services.savedGames().CommitUpdate(SavedGameMetadata{"binary.dat", "", {}}, {}, SavedGames::Bytes{0xff, 0x00, 0x7f},
                                       [](SavedGames::Status, SavedGameMetadata) {});
    frame();
  }
  ASSERT_TRUE(std::filesystem::exists(document_));

  // Without the flag: the person said no this time, but the account remembers the sign-in.
  DesktopGameServices again(DesktopGameServices::SignIn::Refused, document_);
  EXPECT_FALSE(again.IsSignedIn()) << "a desktop starts signed out";
  EXPECT_EQ(again.InternetReachability(), GameServices::Reachability::NotReachable);
  // Refused decides how an interactive sign-in is answered. The silent one goes by the stored
  // account, which remembers the earlier success.
  EXPECT_EQ(signIn(again, false), SignInStatus::Success);
  EXPECT_TRUE(again.IsSignedIn());
  EXPECT_EQ(again.LocalUserId(), "desktop-player");
  EXPECT_NE(again.InternetReachability(), GameServices::Reachability::NotReachable);

  const std::optional<engine::Achievements::List> list = achievements(again);
  ASSERT_TRUE(list && list->size() == 1u);
  EXPECT_EQ((*list)[0].id, "first-bolt");
  EXPECT_TRUE((*list)[0].completed);

  const engine::LeaderboardScoreData board = scores(again, "board-01");
  ASSERT_EQ(board.scores.size(), 1u);
  EXPECT_EQ(board.scores[0].userId, "desktop-player");
  EXPECT_EQ(board.scores[0].value, 59000) << "the better time stays";

  EXPECT_EQ(savedGame(again, "savegamerelease0.json"), "{\"TOTAL_DEATHS\":3,\"name\":\"caf\xc3\xa9\"}");
  // The length is given because the literal holds a zero byte; without it the string would end
  // after the first byte.
  EXPECT_EQ(savedGame(again, "binary.dat"), std::string("\xff\x00\x7f", 3)) << "bytes that are not text";
  std::vector<SavedGameMetadata> listed;
  again.savedGames().FetchAllSavedGames(SavedGames::DataSource::ReadCacheOrNetwork,
                                        [&](SavedGames::Status, std::vector<SavedGameMetadata> games) { listed = games; });
  frame();
  ASSERT_EQ(listed.size(), 2u);
  // binary.dat was committed second but is listed first, so the list does not follow the order of
  // the commits.
  EXPECT_EQ(listed[1].fileName, "savegamerelease0.json");
  EXPECT_EQ(listed[1].totalTimePlayed.count(), 75);
  EXPECT_EQ(listed[1].description, "World 1");
}

TEST_F(DesktopGameServicesTest, WithoutTheFlagANewAccountStaysSignedOutAndKeepsNothing) {
  {
    DesktopGameServices services(DesktopGameServices::SignIn::Refused, document_);
    EXPECT_EQ(signIn(services, false), SignInStatus::InternalError);
    EXPECT_EQ(signIn(services, true), SignInStatus::Canceled);
    services.achievements().Unlock("first-bolt");
    services.leaderboards().ReportScore(61250, "board-01", [](bool) {});
    frame();
  }
  DesktopGameServices again(DesktopGameServices::SignIn::Refused, document_);
  EXPECT_EQ(signIn(again, false), SignInStatus::InternalError);
  EXPECT_FALSE(again.IsSignedIn());
  // The account is inspected directly, because a signed-out request would be refused and could not
  // show whether anything had been stored.
  EXPECT_TRUE(again.account().achievements.empty());
  EXPECT_TRUE(again.account().boards.empty());
}

TEST_F(DesktopGameServicesTest, TheDocumentIsReplacedWholeAndLeavesNoTemporaryBehind) {
  DesktopGameServices services(DesktopGameServices::SignIn::Accepted, document_);
  signIn(services, true);
  // Reports ten times, 9000 down to 8100, before a single frame runs. The loop ends before 8000,
  // so 8100 is the best time.
  for (int time = 9000; time > 8000; time -= 100) services.leaderboards().ReportScore(time, "board", [](bool) {});
  frame();
  std::string error;
  const std::optional<engine::GameServicesAccount> read = engine::GameServicesDocument::Read(readFile(document_), &error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->boards.at("board").size(), 1u);
  EXPECT_EQ(read->boards.at("board")[0].value, 8100);
  EXPECT_TRUE(read->remembersSignIn);
  int files = 0;
  // Counts whatever is in the directory, so a leftover temporary file would raise the total to 2
  // whatever its name.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1) << "only the document itself";
}

// One document that cannot be read: the name becomes the test's name, and the text is written to
// disk byte for byte.
struct DamagedDocument {
  const char* name;
  std::string text;
};

class DamagedDocumentTest : public DesktopGameServicesTest, public ::testing::WithParamInterface<DamagedDocument> {};

TEST_P(DamagedDocumentTest, IsKeptAsideWithAClearLogLineAndTheStandInStartsSignedOutWithANewAccount) {
  writeFile(document_, GetParam().text);
  // The document is read in the constructor, so the capture has to exist before the services do.
  engine::LogCapture log;
  DesktopGameServices services(DesktopGameServices::SignIn::Accepted, document_);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Game services document " + document_ + " could not be read"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as " + document_ + ".corrupt"));
  EXPECT_EQ(readFile(document_ + ".corrupt"), GetParam().text) << "kept as it was";
  EXPECT_FALSE(services.IsSignedIn());
  EXPECT_EQ(signIn(services, false), SignInStatus::InternalError) << "the new account remembers no sign-in";
  EXPECT_TRUE(services.account().savedGames.empty());

  // The new account's document takes the old one's place; the damaged text stays aside.
  EXPECT_EQ(signIn(services, true), SignInStatus::Success);
  std::string error;
  EXPECT_TRUE(engine::GameServicesDocument::Read(readFile(document_), &error)) << error;
  EXPECT_EQ(readFile(document_ + ".corrupt"), GetParam().text);
}

// The brackets balance, so nested(2) gives "[[]]". The text is well-formed JSON however deep it
// goes, and a large depth tests the reader's handling of nesting rather than of syntax.
std::string nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// The cases fail at different stages: some are not JSON, some have the wrong root, and others are
// objects with one field missing or of the wrong type. In the hex case "abc" has three digits,
// while a byte takes two.
INSTANTIATE_TEST_SUITE_P(
    DesktopGameServices, DamagedDocumentTest,
    ::testing::Values(
        DamagedDocument{"cut off in the middle", "{\"remembersSignIn\": true, \"profiles\": {"},
        DamagedDocument{"not json at all", "\x01\x02 not a document"},
        DamagedDocument{"a list instead of an object", "[1, 2, 3]"},
        DamagedDocument{"a sign in flag that is text",
                        R"({"remembersSignIn":"yes","profiles":{},"achievements":[],"leaderboards":{},"savedGames":{}})"},
        DamagedDocument{"a score that is not a number",
                        R"({"remembersSignIn":true,"profiles":{},"achievements":[],)"
                        R"("leaderboards":{"b":[{"userId":"u","value":"fast"}]},"savedGames":{}})"},
        DamagedDocument{"a saved game without its data",
                        R"({"remembersSignIn":true,"profiles":{},"achievements":[],"leaderboards":{},)"
                        R"("savedGames":{"s":{"description":"","totalTimePlayed":0}}})"},
        DamagedDocument{"hex data with a stray digit",
                        R"({"remembersSignIn":true,"profiles":{},"achievements":[],"leaderboards":{},)"
                        R"("savedGames":{"s":{"description":"","totalTimePlayed":0,"hex":"abc"}}})"},
        DamagedDocument{"nesting far deeper than any account", nested(5000)}),
    [](const ::testing::TestParamInfo<DamagedDocument>& named) { return testsupport::CaseName(named.param.name); });

}  // namespace
