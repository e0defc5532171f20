/*
 * Exercises the document store on both of its backends, local files while signed out and saved
 * games in the game services while signed in. Writes and deletes are started without waiting,
 * while reads and existence checks are awaited. Operations on one document run in call order, so
 * awaiting a read also waits for the writes before it. A damaged document reads as no value and is
 * kept under a ".corrupt" name; a local one that can be repaired is read, and its text is kept
 * under ".original". The fixture supplies the fake services, the data directory and the pumping
 * that lets background work finish.
 */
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

// The fixed timestamp makes two saves with the same death count serialise to the same text, so
// tests can build a second one to compare against.
GameSaveData saveWithDeaths(int deaths) {
  GameSaveData save;
  save.TOTAL_DEATHS = deaths;
  save.DEVICE_TIMESTAMP = "01/02/2025 10:00:00";
  return save;
}

}  // namespace

class AndroidFileSystemTest : public DocumentStoreFixture {
 protected:
  // No value means the document was absent, empty or refused as damaged. A read that fails
  // outright is checked with FailureOf instead.
  std::optional<GameSaveData> ReadSave(const std::string& name) {
    return Await(store.ReadFile<GameSaveData>(store.BaseDirectory(), name));
  }

  float checkpointTime = 0.0f;
  bool hasCheckpointStats = false;
  // The store asks through this function for the time to record as played. It reads the two
  // members at each call, so a test can change them after the store is built.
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
  // This is where the file would land if the separator were missing from the base directory:
  // beside the data directory instead of inside it.
  EXPECT_FALSE(std::filesystem::exists(root + "/filessettings.json"));
  EXPECT_TRUE(services.commits().empty());
}

TEST_F(AndroidFileSystemTest, SignedInDocumentsAreSavedGamesNamedByTheBareName) {
  services.SetSignedIn(true);
  // With an empty base the full path is just the document's name, which is also the name of the
  // saved game.
  EXPECT_EQ(store.BaseDirectory(), "");
  hasCheckpointStats = true;
  // The played time is cut to whole seconds, not rounded: 125.9 is committed as 125.
  checkpointTime = 125.9f;
  store.WriteFile(store.BaseDirectory(), "savegamerelease1.json", saveWithDeaths(4));
  // WriteFile returns before the commit is made, so the test pumps until it shows up.
  ASSERT_TRUE(PumpUntil([&] { return services.commits().size() == 1; }));

  const FakeGameServices::Commit& commit = services.commits().front();
  EXPECT_EQ(commit.fileName, "savegamerelease1.json");
  EXPECT_EQ(commit.update.playedTime.count(), 125);
  // rfind from position 0 tests for a prefix. The next check requires some text after it.
  EXPECT_EQ(commit.update.description.rfind("Saved at ", 0), 0u) << commit.update.description;
  EXPECT_GT(commit.update.description.size(), std::string("Saved at ").size());
  EXPECT_EQ(services.Text("savegamerelease1.json"), saveWithDeaths(4).ToJson());
  // A signed-in write leaves no local copy behind.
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
    // Comparing the JSON text covers every serialised field at once, not just those set above.
    EXPECT_EQ(readSave->ToJson(), save.ToJson());
    EXPECT_EQ(readSettings->ToJson(), settings.ToJson());
  }
}

TEST_F(AndroidFileSystemTest, LocalReadsOfAbsentEmptyAndDamagedDocuments) {
  struct Case {
    const char* label;
    std::optional<std::string> content;  // none: never written
    // True when the read moves the document aside and logs an error. False when it simply yields
    // no value and leaves an older copy as it was.
    bool keptAside;
  };
  // Empty text and a bare null count as no document, not as damage. The array is valid JSON but
  // has no fields to read. In the last case 0xC3 announces a second byte, and 0x28 is not a valid
  // continuation.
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
    // The cases share one document name, so whatever the previous case left has to go first.
    std::filesystem::remove(path);
    // An older copy kept aside is replaced by the newer one.
    ASSERT_TRUE(engine::Files::WriteAtomic(path + ".corrupt", "older"));
    if (c.content) {
      ASSERT_TRUE(engine::Files::WriteAtomic(path, *c.content));
    }

    LogCapture log;
    EXPECT_FALSE(ReadSave("savegamerelease2.json").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load file at: " + path + " Exception:"), c.keptAside ? 1 : 0);
    // This wording belongs to the signed-in backend, so it must not appear for a local file.
    EXPECT_EQ(log.Count(LogLevel::Error, "Android FileSystem - Failed to load"), 0);
    if (c.keptAside) {
      EXPECT_EQ(Stored(path + ".corrupt"), *c.content);
      // The damaged document is moved, not copied, so the next read finds nothing and does not
      // report it again.
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      EXPECT_EQ(Stored(path + ".corrupt"), "older");
    }
  }
}

TEST_F(AndroidFileSystemTest, ADocumentThatCannotBeReadFailsTheRead) {
  // A directory in the document's place exists but cannot be read as a file.
  std::filesystem::create_directories(Local("savegamerelease0.json"));
  // The read fails instead of giving no value, so a caller can tell an unreadable document from an
  // absent one. What lies at the path is not moved aside.
  EXPECT_NE(FailureOf(store.ReadFile<GameSaveData>(store.BaseDirectory(), "savegamerelease0.json")), "");
  EXPECT_TRUE(std::filesystem::is_directory(Local("savegamerelease0.json")));
}

TEST_F(AndroidFileSystemTest, AWriteStoresTheValueAsItWasAtTheCall) {
  GameSaveData save = saveWithDeaths(1);
  store.WriteFile(store.BaseDirectory(), "savegamerelease0.json", save);
  // Changing the object after the call must not reach the stored document, even if the write has
  // not run yet.
  save.TOTAL_DEATHS = 2;
  EXPECT_EQ(ReadSave("savegamerelease0.json")->TOTAL_DEATHS, 1);
}

TEST_F(AndroidFileSystemTest, OperationsOnOneDocumentRunInCallOrder) {
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    services.SetSignedIn(signedIn);
    const std::string base = store.BaseDirectory();
    // None of the twelve writes is awaited. The read gives 12 only if it runs after all of them
    // and none overtakes another.
    for (int deaths = 1; deaths <= 12; ++deaths) store.WriteFile(base, "savegamerelease0.json", saveWithDeaths(deaths));
    EXPECT_EQ(ReadSave("savegamerelease0.json")->TOTAL_DEATHS, 12);

    // Delete then a new game in the same slot: the new save survives.
    store.WriteFile(base, "savegamerelease1.json", saveWithDeaths(1));
    store.DeleteFile(base, "savegamerelease1.json");
    store.WriteFile(base, "savegamerelease1.json", saveWithDeaths(2));
    EXPECT_EQ(ReadSave("savegamerelease1.json")->TOTAL_DEATHS, 2);

    store.WriteFile(base, "savegamerelease2.json", saveWithDeaths(3));
    store.DeleteFile(base, "savegamerelease2.json");
    // The opposite order: a write that ran late would bring the deleted document back.
    EXPECT_FALSE(Await(store.FileExists(base, "savegamerelease2.json")));
  }
}

TEST_F(AndroidFileSystemTest, DeletingAMissingLocalDocumentDoesNothing) {
  LogCapture log;
  store.DeleteFile(store.BaseDirectory(), "savegamerelease0.json");
  EXPECT_FALSE(Await(store.FileExists(store.BaseDirectory(), "savegamerelease0.json")));
  // The extra pumps give late background work the chance to log something before the log is
  // required to be empty.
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
  // The damaged text is kept as a saved game of its own, next to the document, and not as a local
  // file.
  EXPECT_EQ(services.Text("savegamerelease1.json.corrupt"), damaged);
}

TEST_F(AndroidFileSystemTest, AFailedRequestFailsWithItsStatusName) {
  services.SetSignedIn(true);
  services.Put("savegamerelease0.json", saveWithDeaths(5).ToJson());
  struct Case {
    FakeGameServices::Request request;
    Status status;
  };
  // A read of a saved game takes two requests, an open and then a read of its content. Either can
  // fail, and the failure carries the status of the one that did.
  const std::vector<Case> reads = {
      {FakeGameServices::Request::Open, Status::TimeoutError},
      {FakeGameServices::Request::Read, Status::InternalError},
  };
  for (const Case& c : reads) {
    const std::string expected = "Failed: " + std::string(engine::SavedGames::StatusName(c.status));
    SCOPED_TRACE(expected);
    services.SetStatus(c.request, c.status);
    EXPECT_EQ(FailureOf(store.ReadFile<GameSaveData>("", "savegamerelease0.json")), expected);
    // Put back at once, so that the next case fails through its own request only.
    services.SetStatus(c.request, Status::Success);
  }

  services.SetStatus(FakeGameServices::Request::FetchAll, Status::AuthenticationError);
  // The check lists the saved games, and a failed listing must not pass for "does not exist": a
  // caller could then start a new game over a stored one.
  EXPECT_EQ(FailureOf(store.FileExists("", "savegamerelease0.json")), "Failed: AuthenticationError");
  services.SetStatus(FakeGameServices::Request::FetchAll, Status::Success);

  // A failed commit reaches only the log; the saved game keeps its content and the next write
  // of the document still runs.
  {
    LogCapture log;
    services.SetStatus(FakeGameServices::Request::Commit, Status::InternalError);
    store.WriteFile("", "savegamerelease0.json", saveWithDeaths(6));
    ASSERT_TRUE(PumpUntil([&] { return log.Contains(LogLevel::Error, "Failed: InternalError"); }));
    // Still five deaths: the write of six was refused as a whole. The write of seven below then
    // shows that the failure does not block the document's later operations.
    EXPECT_EQ(services.Text("savegamerelease0.json"), saveWithDeaths(5).ToJson());
  }
  services.SetStatus(FakeGameServices::Request::Commit, Status::Success);
  store.WriteFile("", "savegamerelease0.json", saveWithDeaths(7));
  EXPECT_EQ(ReadSave("savegamerelease0.json")->TOTAL_DEATHS, 7);
}

TEST_F(AndroidFileSystemTest, OpeningWhileSignedOutMakesNoRequest) {
  EXPECT_EQ(FailureOf(store.OpenFileAsync("savegamerelease0.json")), "Failed: AuthenticationError");
  // The refusal comes from the store itself, before any request reaches the services, yet it has
  // the same form as a failed request.
  EXPECT_EQ(services.RequestCount(FakeGameServices::Request::Open), 0);
}

namespace {

// `depth` arrays (or objects under "k") inside one another, with a number at the bottom.
std::string nested(int depth, bool objects) {
  std::string text;
  // An object level takes six characters, five to open and one to close. The eight spare ones
  // cover the number at the bottom. Arrays need only two per level, so they reserve more than they
  // use.
  text.reserve(static_cast<std::size_t>(depth) * 6 + 8);
  for (int i = 0; i < depth; ++i) text += objects ? "{\"k\":" : "[";
  text += "1";
  for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

// The document's name also decides which type the text is read as.
struct DeepCase {
  const char* label;
  const char* document;
  std::string text;
};

}  // namespace

TEST_F(AndroidFileSystemTest, DeeplyNestedDocumentsAreRefusedAsDamagedAndKeptAside) {
  // Deep enough to exhaust the stack of anything that walks the value recursively.
  constexpr int k_Depth = 100000;
  // The nesting sits under fields of different kinds, so the refusal cannot depend on one field's
  // own parsing. The largest text is about 600,000 characters, below the limit of 1,048,576, so it
  // is the depth that refuses it and not the size.
  const std::vector<DeepCase> cases = {
      {"arrays under a list key", "savegamerelease0.json", "{\"LEVEL_RECORDS\":" + nested(k_Depth, false) + "}"},
      {"arrays under the death count", "savegamerelease1.json", "{\"TOTAL_DEATHS\":" + nested(k_Depth, false) + "}"},
      {"objects under the hub", "savegamerelease2.json", "{\"HUB_DATA\":" + nested(k_Depth, true) + "}"},
      {"objects under a volume", "settings.json", "{\"MasterVolume\":" + nested(k_Depth, true) + "}"},
  };
  for (const DeepCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Local(c.document);
    ASSERT_TRUE(engine::Files::WriteAtomic(path, c.text));
    LogCapture log;
    if (std::string(c.document) == "settings.json") {
      EXPECT_FALSE(Await(store.ReadFile<SettingsData>(store.BaseDirectory(), c.document)).has_value());
    } else {
      EXPECT_FALSE(ReadSave(c.document).has_value());
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "nested more than 64 deep"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Kept the unreadable document aside as " + path + ".corrupt"), 1);
    // Only the sizes are compared, so a mismatch prints two numbers instead of two huge documents.
    EXPECT_EQ(engine::Files::ReadText(path + ".corrupt").value_or("").size(), c.text.size());
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(AndroidFileSystemTest, AnOversizedDocumentIsRefusedAsDamagedAndKeptAside) {
  std::string text = "{\"LEVEL_RECORDS\":[";
  // Each entry is 33 characters and a comma, so 40,000 of them make about 1.36 million, well over
  // the limit. The text is valid and shallow, which leaves its size as the only reason to refuse
  // it.
  for (int i = 0; i < 40000; ++i) text += std::string(i ? "," : "") + "{\"WORLD_INDEX\":1,\"LEVEL_INDEX\":1}";
  text += "]}";
  ASSERT_GT(text.size(), 1024u * 1024u);
  const std::string path = Local("savegamerelease0.json");
  ASSERT_TRUE(engine::Files::WriteAtomic(path, text));

  LogCapture log;
  EXPECT_FALSE(ReadSave("savegamerelease0.json").has_value());
  EXPECT_EQ(log.Count(LogLevel::Error, "more than the 1048576 a document may hold"), 1);
  EXPECT_EQ(Stored(path + ".corrupt"), text);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(AndroidFileSystemTest, ARepairedDocumentIsCopiedAsItWasBeforeAnyWriteCanReplaceIt) {
  const std::string path = Local("savegamerelease1.json");
  // Three fields need repair: a null list, an unknown achievement and a number given as text. They
  // match the three warnings expected below. GAME_COMPLETED is sound and has to survive the
  // repair.
  const std::string damaged =
      R"({"LEVEL_RECORDS":null,"UNLOCKED_ACHIEVEMENTS":["NOT_A_THING"],"TOTAL_DEATHS":"5","GAME_COMPLETED":true})";
  ASSERT_TRUE(engine::Files::WriteAtomic(path, damaged));
  {
    LogCapture log;
    std::optional<GameSaveData> read = ReadSave("savegamerelease1.json");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GAME_COMPLETED);
    // Every warning names the document it is about.
    EXPECT_EQ(log.Count(LogLevel::Warning, path + ": Save data: "), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, path + ": Save data: TOTAL_DEATHS expects a 32-bit integer"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "its original text is kept as " + path + ".original"), 1);
    EXPECT_EQ(Stored(path + ".original"), damaged);
    // Reading repairs only the value in memory. The document itself stays as it was until
    // something writes it.
    EXPECT_EQ(Stored(path), damaged);
  }

  // The repaired save written over the document leaves the copy as the player had it.
  store.WriteFile(store.BaseDirectory(), "savegamerelease1.json", *ReadSave("savegamerelease1.json"));
  // The write runs in the background, and a change in the stored text is the sign that it has
  // landed.
  ASSERT_TRUE(PumpUntil([&] { return Stored(path) != damaged; }));
  EXPECT_EQ(Stored(path + ".original"), damaged);

  // A document read as written gets no copy.
  const std::string clean = saveWithDeaths(3).ToJson();
  ASSERT_TRUE(engine::Files::WriteAtomic(Local("savegamerelease2.json"), clean));
  LogCapture log;
  ASSERT_TRUE(ReadSave("savegamerelease2.json"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_FALSE(std::filesystem::exists(Local("savegamerelease2.json.original")));
}

TEST_F(AndroidFileSystemTest, AFailedWriteIsToldOnceWithTheDocumentAndTheReason) {
  std::vector<std::string> told;
  // Records each call, so the test can count the notices as well as read them.
  store.OnWriteFailed = [&](const std::string& document, const std::string& reason) {
    told.push_back(document + " | " + reason);
  };
  // A file where the data directory should be: nothing can be written inside it.
  std::filesystem::remove_all(dataDir);
  ASSERT_TRUE(engine::Files::WriteAtomic(dataDir, "not a directory"));
  const std::string path = store.BaseDirectory() + "settings.json";

  LogCapture log;
  store.WriteFile(store.BaseDirectory(), "settings.json", SettingsData());
  // The second write fails for the same reason, but a repeated failure must not be told again.
  store.WriteFile(store.BaseDirectory(), "settings.json", SettingsData());
  ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
  // Gives the second failure time to be reported, since the wait above ends at the first notice.
  Pump(20);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind(path + " | ", 0), 0u) << told[0];
  EXPECT_NE(told[0].find("directory"), std::string::npos) << told[0];
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not save " + path + ": "), 1);
  // The failure counts as handled once it has been told. It must not turn up again as an error
  // from a task without a waiter.
  EXPECT_EQ(log.Count(LogLevel::Error, "nobody awaited"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);

  // Once a write works again, the next failure is news again.
  std::filesystem::remove(dataDir);
  // With the blocking file gone, the write makes the directory again and succeeds, which ends the
  // silence about failures.
  store.WriteFile(store.BaseDirectory(), "settings.json", SettingsData());
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(path); }));
  std::filesystem::remove_all(dataDir);
  ASSERT_TRUE(engine::Files::WriteAtomic(dataDir, "not a directory"));
  store.WriteFile(store.BaseDirectory(), "settings.json", SettingsData());
  // The second notice comes only because a successful write lay between the two failures.
  ASSERT_TRUE(PumpUntil([&] { return told.size() == 2; }));
}
