#include "foundation/FileSystem/AndroidFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Model/SettingsData.h"
#include "tests/foundation/FileSystem/DocumentStoreFixture.h"

using engine::FakeGameServices;
using engine::LogCapture;
using engine::LogLevel;
using Status = engine::SavedGames::Status;
using Velmora::AndroidFileSystem;

namespace {

GameSaveData saveWithDeaths(int deaths) {
  GameSaveData save;
  save.TOTAL_DEATHS = deaths;
  save.DEVICE_TIMESTAMP = "01/02/2025 10:00:00";
  return save;
}

}  // namespace

class AndroidFileSystemTest : public DocumentStoreFixture {
 protected:
  std::optional<GameSaveData> ReadSave(const std::string& name) {
    return Await(store.ReadFile<GameSaveData>(store.BaseDirectory(), name));
  }

  float checkpointTime = 0.0f;
  bool hasCheckpointStats = false;
  AndroidFileSystem store{[this]() -> std::optional<float> {
    return hasCheckpointStats ? std::optional<float>(checkpointTime) : std::nullopt;
  }};
};

TEST_F(AndroidFileSystemTest, LocalDocumentsAreTheDataPathFollowedByTheNameSoTheyLieInsideTheDirectory) {
  EXPECT_EQ(store.FileExtension(), ".json");
  EXPECT_EQ(store.BaseDirectory(), dataDir + "/");
  // The name follows the path immediately; the data path carries its own separator.
  EXPECT_EQ(store.GetFullPath("/data/app/files", "settings.json"), "/data/app/filessettings.json");
  EXPECT_EQ(store.GetFullPath("/data/app/files/", "settings.json"), "/data/app/files/settings.json");

  // The directory is made again when it went missing.
  std::filesystem::remove_all(dataDir);
  store.WriteFile(store.BaseDirectory(), "settings.json", SettingsData());
  ASSERT_TRUE(Await(store.FileExists(store.BaseDirectory(), "settings.json")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir + "/settings.json"));
  EXPECT_FALSE(std::filesystem::exists(root + "/filessettings.json"));
  EXPECT_TRUE(services.commits().empty());
}

TEST_F(AndroidFileSystemTest, SignedInDocumentsAreSavedGamesNamedByTheBareName) {
  services.SetSignedIn(true);
  EXPECT_EQ(store.BaseDirectory(), "");
  hasCheckpointStats = true;
  checkpointTime = 125.9f;
  store.WriteFile(store.BaseDirectory(), "savegamerelease1.json", saveWithDeaths(4));
  ASSERT_TRUE(PumpUntil([&] { return services.commits().size() == 1; }));

  const FakeGameServices::Commit& commit = services.commits().front();
  EXPECT_EQ(commit.fileName, "savegamerelease1.json");
  EXPECT_EQ(commit.update.playedTime.count(), 125);
  EXPECT_EQ(commit.update.description.rfind("Saved at ", 0), 0u) << commit.update.description;
  EXPECT_GT(commit.update.description.size(), std::string("Saved at ").size());
  EXPECT_EQ(services.Text("savegamerelease1.json"), saveWithDeaths(4).ToJson());
  EXPECT_FALSE(std::filesystem::exists(Local("savegamerelease1.json")));
  EXPECT_TRUE(Await(store.FileExists("", "savegamerelease1.json")));
  EXPECT_FALSE(Await(store.FileExists("", "savegamerelease2.json")));

  // Before any run has checkpoint statistics the commit is still made, with 0 s.
  hasCheckpointStats = false;
  store.WriteFile(store.BaseDirectory(), "settings.json", SettingsData());
  ASSERT_TRUE(PumpUntil([&] { return services.commits().size() == 2; }));
  EXPECT_EQ(services.commits().back().update.playedTime.count(), 0);
}

TEST_F(AndroidFileSystemTest, DocumentsRoundTripOnBothBackends) {
  GameSaveData save = saveWithDeaths(7);
  save.GAME_COMPLETED = true;
  save.VERSION = "1.2.3";
  SettingsData settings;
  settings.MusicVolume = 0.25f;
  settings.RumbleEnabled = false;

  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    services.SetSignedIn(signedIn);
    store.WriteFile(store.BaseDirectory(), "savegamerelease0.json", save);
    store.WriteFile(store.BaseDirectory(), "settings.json", settings);
    std::optional<GameSaveData> readSave = ReadSave("savegamerelease0.json");
    std::optional<SettingsData> readSettings = Await(store.ReadFile<SettingsData>(store.BaseDirectory(), "settings.json"));
    ASSERT_TRUE(readSave && readSettings);
    EXPECT_EQ(readSave->ToJson(), save.ToJson());
    EXPECT_EQ(readSettings->ToJson(), settings.ToJson());
  }
}

TEST_F(AndroidFileSystemTest, LocalReadsOfAbsentEmptyAndDamagedDocuments) {
  struct Case {
    const char* label;
    std::optional<std::string> content;  // none: never written
    bool keptAside;
  };
  const std::vector<Case> cases = {
      {"never written", std::nullopt, false},
      {"empty", "", false},
      {"null", "null", false},
      {"truncated", R"({"LEVEL_RECORDS":[{"UNLOCKED":tr)", true},
      {"not an object", "[1,2,3]", true},
      {"invalid UTF-8", "{\"VERSION\":\"\xC3\x28\"}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Local("savegamerelease2.json");
    std::filesystem::remove(path);
    // An older copy kept aside is replaced by the newer one.
    ASSERT_TRUE(engine::Files::WriteAtomic(path + ".corrupt", "older"));
    if (c.content) {
      ASSERT_TRUE(engine::Files::WriteAtomic(path, *c.content));
    }

    LogCapture log;
    EXPECT_FALSE(ReadSave("savegamerelease2.json").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load file at: " + path + " Exception:"), c.keptAside ? 1 : 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Android FileSystem - Failed to load"), 0);
    if (c.keptAside) {
      EXPECT_EQ(Stored(path + ".corrupt"), *c.content);
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      EXPECT_EQ(Stored(path + ".corrupt"), "older");
    }
  }
}

TEST_F(AndroidFileSystemTest, ADocumentThatCannotBeReadFailsTheRead) {
  std::filesystem::create_directories(Local("savegamerelease0.json"));
  EXPECT_NE(FailureOf(store.ReadFile<GameSaveData>(store.BaseDirectory(), "savegamerelease0.json")), "");
  EXPECT_TRUE(std::filesystem::is_directory(Local("savegamerelease0.json")));
}

TEST_F(AndroidFileSystemTest, AWriteStoresTheValueAsItWasAtTheCall) {
  GameSaveData save = saveWithDeaths(1);
  store.WriteFile(store.BaseDirectory(), "savegamerelease0.json", save);
  save.TOTAL_DEATHS = 2;
  EXPECT_EQ(ReadSave("savegamerelease0.json")->TOTAL_DEATHS, 1);
}

TEST_F(AndroidFileSystemTest, OperationsOnOneDocumentRunInCallOrder) {
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    services.SetSignedIn(signedIn);
    const std::string base = store.BaseDirectory();
    for (int deaths = 1; deaths <= 12; ++deaths) store.WriteFile(base, "savegamerelease0.json", saveWithDeaths(deaths));
    EXPECT_EQ(ReadSave("savegamerelease0.json")->TOTAL_DEATHS, 12);

    // Delete then a new game in the same slot: the new save survives.
    store.WriteFile(base, "savegamerelease1.json", saveWithDeaths(1));
    store.DeleteFile(base, "savegamerelease1.json");
    store.WriteFile(base, "savegamerelease1.json", saveWithDeaths(2));
    EXPECT_EQ(ReadSave("savegamerelease1.json")->TOTAL_DEATHS, 2);

    store.WriteFile(base, "savegamerelease2.json", saveWithDeaths(3));
    store.DeleteFile(base, "savegamerelease2.json");
    EXPECT_FALSE(Await(store.FileExists(base, "savegamerelease2.json")));
  }
}

TEST_F(AndroidFileSystemTest, DeletingAMissingLocalDocumentDoesNothing) {
  LogCapture log;
  store.DeleteFile(store.BaseDirectory(), "savegamerelease0.json");
  EXPECT_FALSE(Await(store.FileExists(store.BaseDirectory(), "savegamerelease0.json")));
  Pump(3);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AndroidFileSystemTest, SignedInReadsOfAbsentAndDamagedSavedGames) {
  services.SetSignedIn(true);
  EXPECT_FALSE(ReadSave("savegamerelease0.json").has_value());
  EXPECT_EQ(services.Text("savegamerelease0.json"), "") << "the open creates the saved game";

  const std::string damaged = R"({"TOTAL_DEATHS":3,"LEVEL)";
  services.Put("savegamerelease1.json", damaged);
  LogCapture log;
  EXPECT_FALSE(ReadSave("savegamerelease1.json").has_value());
  EXPECT_EQ(log.Count(LogLevel::Error, "Android FileSystem - Failed to load file at: savegamerelease1.json Exception: "), 1);
  EXPECT_EQ(services.Text("savegamerelease1.json.corrupt"), damaged);
}

TEST_F(AndroidFileSystemTest, AFailedRequestFailsWithItsStatusName) {
  services.SetSignedIn(true);
  services.Put("savegamerelease0.json", saveWithDeaths(5).ToJson());
  struct Case {
    FakeGameServices::Request request;
    Status status;
  };
  const std::vector<Case> reads = {
      {FakeGameServices::Request::Open, Status::TimeoutError},
      {FakeGameServices::Request::Read, Status::InternalError},
  };
  for (const Case& c : reads) {
    const std::string expected = "Failed: " + std::string(engine::SavedGames::StatusName(c.status));
    SCOPED_TRACE(expected);
    services.SetStatus(c.request, c.status);
    EXPECT_EQ(FailureOf(store.ReadFile<GameSaveData>("", "savegamerelease0.json")), expected);
    services.SetStatus(c.request, Status::Success);
  }

  services.SetStatus(FakeGameServices::Request::FetchAll, Status::AuthenticationError);
  EXPECT_EQ(FailureOf(store.FileExists("", "savegamerelease0.json")), "Failed: AuthenticationError");
  services.SetStatus(FakeGameServices::Request::FetchAll, Status::Success);

  // A failed commit reaches only the log; the saved game keeps its content and the next write
  // of the document still runs.
  {
    LogCapture log;
    services.SetStatus(FakeGameServices::Request::Commit, Status::InternalError);
    store.WriteFile("", "savegamerelease0.json", saveWithDeaths(6));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains(LogLevel::Error, "Failed: InternalError"); }));
    EXPECT_EQ(services.Text("savegamerelease0.json"), saveWithDeaths(5).ToJson());
  }
  services.SetStatus(FakeGameServices::Request::Commit, Status::Success);
  store.WriteFile("", "savegamerelease0.json", saveWithDeaths(7));
  EXPECT_EQ(ReadSave("savegamerelease0.json")->TOTAL_DEATHS, 7);
}

TEST_F(AndroidFileSystemTest, OpeningWhileSignedOutMakesNoRequest) {
  EXPECT_EQ(FailureOf(store.OpenFileAsync("savegamerelease0.json")), "Failed: AuthenticationError");
  EXPECT_EQ(services.RequestCount(FakeGameServices::Request::Open), 0);
}
