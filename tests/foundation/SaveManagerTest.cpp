/*
 * Runs a SaveManager through new game, load, save, delete, reset and settings calls, and checks
 * the outcome in the manager's own state, in the stored documents or commits, and in the captured
 * log. The fixture records the load event and the save indicator, so a test can tell how often
 * each was raised. Slot n is stored under the name savegamerelease<n>.json, as a local file or,
 * when signed in, as a saved game. Several failures are provoked with real obstacles in the file
 * system, such as a directory where a document belongs.
 */
#include "foundation/SaveManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/LogCapture.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "tests/foundation/FileSystem/DocumentStoreFixture.h"
#include "tests/support/ScopedGlobals.h"

using engine::FakeGameServices;
using engine::LogCapture;
using engine::LogLevel;
using Velmora::SaveManager;

// Fixture with a build list of 33 scenes, 30 of them carrying a world and level number, and a
// manager whose announcements are recorded.
class SaveManagerTest : public DocumentStoreFixture {
 protected:
  void SetUp() override {
    DocumentStoreFixture::SetUp();
    std::vector<std::string> scenes = {"scenes/Start.json", "scenes/Title.json", "scenes/Hub.json"};
    for (int world = 1; world <= 5; ++world) {
      for (int level = 1; level <= 6; ++level) {
        // Both numbers have one digit, so a fixed 0 in front gives the two-digit form: world 3
        // level 2 becomes "scenes/03.02 Level.json".
        scenes.push_back("scenes/0" + std::to_string(world) + ".0" + std::to_string(level) + " Level.json");
      }
    }
    engine::BuildSettings::SetScenes(std::move(scenes));
    // This subscription has to survive manager.Reset(): the load test resets before every case and
    // still expects one event from each Load.
    manager.OnSaveLoaded.Subscribe([this] { ++loadedEvents; });
    manager.hooks.showSaveIndicator = [this](float seconds) { indicators.push_back(seconds); };
  }
  void TearDown() override { DocumentStoreFixture::TearDown(); }

  // Put back when the test is over (the manager is gone by then: it is declared after them).
  testsupport::ScopedBuildList buildList_;
  // Starts every test with default-constructed hooks in the global slot. Tests put lambdas there
  // that refer to their own local variables, so these must not stay installed for a later test.
  testsupport::ScopedOverride<SettingsAppHooks> appHooks_{SettingsAppHooks::Installed(), SettingsAppHooks()};

  // Asks the manager instead of opening the file, so the answer follows the manager's own idea of
  // whether a slot holds a game.
  std::optional<GameSaveData> SlotGame(int slot) { return Await(manager.HasGameData(slot)); }

  SaveManager manager;
  int loadedEvents = 0;
  // The seconds passed to each showSaveIndicator call, in order.
  std::vector<float> indicators;
};

TEST_F(SaveManagerTest, NewGameAnnouncesThirtyLevelRecordsBeforeWritingThem) {
  manager.OnSaveLoaded.Subscribe([this] {
    // A fatal assertion returns from this lambda only, and the test body carries on after NewGame.
    ASSERT_TRUE(manager.CurrentSave);
    EXPECT_EQ(manager.CurrentSaveSlot, 1);
    EXPECT_EQ(manager.CurrentSave->LEVEL_RECORDS.size(), 30u);
    manager.CurrentSave->TOTAL_DEATHS = 9;  // what subscribers change is part of the write
  });
  manager.NewGame(1);

  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(indicators, std::vector<float>{2.0f});
  std::optional<GameSaveData> stored = SlotGame(1);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(std::filesystem::is_regular_file(Local("savegamerelease1.json")));
  EXPECT_EQ(stored->TOTAL_DEATHS, 9);
  EXPECT_EQ(stored->VERSION, engine::Application::version());
  // The stamp is what makes a document count as a game, see HasGameDataNeedsADeviceTimestamp.
  EXPECT_FALSE(stored->DEVICE_TIMESTAMP.value_or("").empty());
  ASSERT_EQ(stored->LEVEL_RECORDS.size(), 30u);
  // Records are ordered world by world: i = 13 gives world 13 / 6 + 1 = 3 and level 13 % 6 + 1 =
  // 2. A new record holds -1 for time and deaths, which keeps it distinct from a level finished
  // with 0 deaths.
  for (std::size_t i = 0; i < 30; ++i) {
    const LevelSaveData& record = stored->LEVEL_RECORDS[i];
    EXPECT_EQ(record.WORLD, static_cast<int>(i / 6) + 1);
    EXPECT_EQ(record.LEVEL, static_cast<int>(i % 6) + 1);
    EXPECT_EQ(record.TIME, -1.0f);
    EXPECT_EQ(record.DEATHS, -1);
  }
}

TEST_F(SaveManagerTest, LoadPutsTheSlotsSaveInPlaceAndWritesItBack) {
  GameSaveData kept;
  kept.TOTAL_DEATHS = 4;
  kept.DEVICE_TIMESTAMP = "old";
  GameSaveData large;
  large.TOTAL_DEATHS = 5;
  // 3000 records must still load while the 20000 below must not, so the size limit has to stay
  // between the two.
  large.LEVEL_RECORDS.resize(3000, LevelSaveData(6));
  // Far past any real save: refused as damaged instead of being kept and written back.
  GameSaveData huge;
  huge.TOTAL_DEATHS = 6;
  huge.LEVEL_RECORDS.resize(20000, LevelSaveData(6));
  struct Case {
    const char* label;
    std::optional<std::string> content;  // none: no document
    // Expected TOTAL_DEATHS after the load; 0 is what a fresh save has, so the 4 and 6 in the
    // refused documents must not show up.
    int deaths;
    // Whether the original text must be found next to the document, under the added name
    // ".corrupt".
    bool keptAside;
  };
  // Text that does not parse is set aside, but valid JSON with wrong types is not: its fields fall
  // back to their defaults. An absent or empty document simply starts a fresh save.
  const std::vector<Case> cases = {
      {"absent", std::nullopt, 0, false},
      {"empty", "", 0, false},
      {"unparsable", "{\"TOTAL_DEATHS\":4,", 0, true},
      {"wrong types", R"({"TOTAL_DEATHS":"four","LEVEL_RECORDS":{"a":1},"VERSION":7})", 0, false},
      {"a game", kept.ToJson(), 4, false},
      {"large", large.ToJson(), 5, false},
      {"huge", huge.ToJson(), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Local("savegamerelease2.json");
    // The previous case left a document here, because Load writes the save back. Without this,
    // "absent" would depend on the order of the cases.
    std::filesystem::remove(path);
    if (c.content) {
      ASSERT_TRUE(engine::Files::WriteAtomic(path, *c.content));
    }
    // Drops the save of the previous case, so that what is checked below comes from this Load.
    manager.Reset();
    loadedEvents = 0;

    Await(manager.Load(2));
    EXPECT_EQ(manager.CurrentSaveSlot, 2);
    ASSERT_TRUE(manager.CurrentSave);
    EXPECT_EQ(manager.CurrentSave->TOTAL_DEATHS, c.deaths);
    EXPECT_EQ(loadedEvents, 1);
    if (c.keptAside) {
      // The "unparsable" case has already left a file under this name, so the "huge" case also
      // shows that a newer damaged document replaces an older one set aside.
      EXPECT_EQ(Stored(path + ".corrupt"), *c.content);
    }
    // Written back at once with a fresh stamp, so the slot now holds a game.
    std::optional<GameSaveData> stored = SlotGame(2);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->DEVICE_TIMESTAMP, "old");
    // The save in memory must match the written one completely, the fresh stamp included.
    EXPECT_EQ(stored->ToJson(), manager.CurrentSave->ToJson());
  }
}

TEST_F(SaveManagerTest, AFailedLoadChangesNothing) {
  manager.NewGame(0);
  const std::string before = manager.CurrentSave->ToJson();
  // NewGame has already shown the indicator, so the later check compares against this count and
  // not against zero.
  const std::size_t indicatorsBefore = indicators.size();
  loadedEvents = 0;

  // A slot document that exists but cannot be read.
  std::filesystem::create_directories(Local("savegamerelease2.json"));
  EXPECT_NE(FailureOf(manager.Load(2)), "");
  // A saved game that cannot be opened.
  services.SetSignedIn(true);
  // Once signed in, the manager opens saved games, so the failure now comes from the service and
  // no longer from the directory made above.
  services.SetStatus(FakeGameServices::Request::Open, engine::SavedGames::Status::TimeoutError);
  EXPECT_EQ(FailureOf(manager.Load(2)), "Failed: TimeoutError");
  EXPECT_EQ(FailureOf(manager.HasGameData(2)), "Failed: TimeoutError");

  EXPECT_EQ(manager.CurrentSaveSlot, 0);
  ASSERT_TRUE(manager.CurrentSave);
  EXPECT_EQ(manager.CurrentSave->ToJson(), before);
  EXPECT_EQ(loadedEvents, 0);
  EXPECT_EQ(indicators.size(), indicatorsBefore);
  // A successful Load writes the save back; after a failed one no such write may follow.
  EXPECT_TRUE(services.commits().empty());
}

// A document that has deaths but no usable stamp is not a game.
TEST_F(SaveManagerTest, HasGameDataNeedsADeviceTimestamp) {
  for (const char* stamp : {"null", "\"\""}) {
    SCOPED_TRACE(stamp);
    const std::string text = std::string(R"({"TOTAL_DEATHS":3,"DEVICE_TIMESTAMP":)") + stamp + "}";
    ASSERT_TRUE(engine::Files::WriteAtomic(Local("savegamerelease0.json"), text));
    EXPECT_FALSE(SlotGame(0).has_value());
    // Asking about a slot must leave its document exactly as it was.
    EXPECT_EQ(Stored(Local("savegamerelease0.json")), text);
  }
  EXPECT_FALSE(SlotGame(1).has_value());
}

TEST_F(SaveManagerTest, SaveAfterResetWritesNothing) {
  manager.NewGame(0);
  manager.Reset();
  EXPECT_EQ(manager.CurrentSaveSlot, -1);
  EXPECT_FALSE(manager.CurrentSave);
  indicators.clear();
  // Removes the document NewGame wrote, so a game found in slot 0 at the end could only come from
  // the Save below.
  manager.Delete(0);

  LogCapture log;
  manager.Save();
  EXPECT_EQ(log.Count(LogLevel::Warning, "Save called with no current save loaded"), 1);
  EXPECT_TRUE(indicators.empty());
  EXPECT_FALSE(SlotGame(0).has_value());
}

// Delete removes the stored document but leaves the save and its slot number in memory, which is
// why the following Save creates the document again.
TEST_F(SaveManagerTest, DeleteLeavesTheCurrentSaveForTheNextSave) {
  manager.NewGame(0);
  manager.Delete(0);
  EXPECT_TRUE(manager.CurrentSave);
  EXPECT_FALSE(SlotGame(0).has_value());
  manager.Save();
  EXPECT_TRUE(SlotGame(0).has_value());
}

TEST_F(SaveManagerTest, SlotsOutsideTheThreeAreRefused) {
  LogCapture log;
  manager.NewGame(3);
  manager.Delete(-1);
  EXPECT_NE(FailureOf(manager.Load(7)), "");
  EXPECT_FALSE(SlotGame(3).has_value());
  // One error for each refused call: NewGame, Delete, Load and the HasGameData inside SlotGame.
  // Load also fails for its caller, while HasGameData answers with an empty result.
  EXPECT_EQ(log.Count(LogLevel::Error, "there is no save slot"), 4);
  EXPECT_FALSE(manager.CurrentSave);
  // A manager that has loaded nothing reports slot 0, while one that was reset reports -1. The
  // refused calls must not put their own number here.
  EXPECT_EQ(manager.CurrentSaveSlot, 0);
  EXPECT_EQ(loadedEvents, 0);
}

TEST_F(SaveManagerTest, SignedInSavesAreCommittedWithTheRunsCheckpointTime) {
  services.SetSignedIn(true);
  manager.NewGame(1);
  // The commit arrives only while the loop is pumped, so it cannot be checked right after NewGame.
  ASSERT_TRUE(PumpUntil([&] { return services.commits().size() == 1; }));
  EXPECT_EQ(services.commits()[0].fileName, "savegamerelease1.json");
  // No checkpointTime hook is set yet, and the played time is then 0.
  EXPECT_EQ(services.commits()[0].update.playedTime.count(), 0);

  manager.hooks.checkpointTime = [] { return std::optional<float>(125.9f); };
  manager.CurrentSave->TOTAL_DEATHS = 2;
  manager.Save();
  manager.Reset();
  // Nothing waits for the commit of Save before this Load, so reading 2 deaths back also shows
  // that the load does not miss the write just requested.
  Await(manager.Load(1));
  EXPECT_EQ(manager.CurrentSave->TOTAL_DEATHS, 2);
  // Commit 1 belongs to the Save above. It is addressed by index because Load writes back too and
  // may add another commit. The time of 125.9 has its fraction dropped, not rounded up to 126.
  EXPECT_EQ(services.commits()[1].update.playedTime.count(), 125);
  // Signed-in saves must not leave a local copy behind.
  EXPECT_FALSE(std::filesystem::exists(Local("savegamerelease1.json")));
}

TEST_F(SaveManagerTest, LoadSettingsAppliesThenLoadsTheInputMaps) {
  std::vector<std::string> calls;
  SettingsAppHooks::Installed().setMusicVolume = [&](float volume) { calls.push_back("music " + std::to_string(volume)); };
  manager.hooks.loadInputMaps = [&] { calls.push_back("input maps"); };

  // There is no settings document yet, so the defaults are used, and they have to be applied just
  // like stored values.
  Await(manager.LoadSettings());
  ASSERT_TRUE(manager.CurrentSettings);
  EXPECT_EQ(manager.CurrentSettings->ToJson(), SettingsData().ToJson());
  // std::to_string prints a float with six decimals. The order of the entries matters: settings
  // are applied before the input maps are loaded.
  EXPECT_EQ(calls, (std::vector<std::string>{"music 1.000000", "input maps"}));

  SettingsData stored;
  stored.MusicVolume = 0.5f;
  ASSERT_TRUE(engine::Files::WriteAtomic(Local("settings.json"), stored.ToJson()));
  calls.clear();
  Await(manager.LoadSettings());
  EXPECT_EQ(calls, (std::vector<std::string>{"music 0.500000", "input maps"}));
}

TEST_F(SaveManagerTest, ASettingsReadFailureIsOnlyLogged) {
  int applied = 0;
  SettingsAppHooks::Installed().setGameSpeed = [&](float) { ++applied; };
  bool mapsLoaded = false;
  manager.hooks.loadInputMaps = [&] { mapsLoaded = true; };
  std::filesystem::create_directories(Local("settings.json"));

  LogCapture log;
  // The failure must not reach the caller, so this Await completes normally and the log is the
  // place where it shows.
  Await(manager.LoadSettings());
  EXPECT_EQ(log.Count(LogLevel::Error, "The settings could not be loaded"), 1);
  EXPECT_FALSE(manager.CurrentSettings);
  EXPECT_EQ(applied, 0);
  EXPECT_FALSE(mapsLoaded);
  // CurrentSettings stays empty while this accessor supplies defaults. Keeping the two apart lets
  // SaveSettings see that nothing was loaded and leave the stored document alone.
  EXPECT_EQ(manager.CurrentSettingsOrDefault().GameSpeed, 1.0f);
  EXPECT_TRUE(manager.CurrentSettingsOrDefault().RumbleEnabled);
}

TEST_F(SaveManagerTest, SaveSettingsWritesTheDocumentThenTheInputMaps) {
  int mapsSaved = 0;
  manager.hooks.saveInputMaps = [&] { ++mapsSaved; };
  {
    // Nothing loaded yet: the stored settings are not replaced by nothing.
    ASSERT_TRUE(engine::Files::WriteAtomic(Local("settings.json"), "{\"GameSpeed\":1.0}"));
    LogCapture log;
    manager.SaveSettings();
    EXPECT_EQ(log.Count(LogLevel::Warning, "SaveSettings called with no settings loaded"), 1);
    EXPECT_EQ(Stored(Local("settings.json")), "{\"GameSpeed\":1.0}");
    // The input maps are saved even when there are no settings to write.
    EXPECT_EQ(mapsSaved, 1);
  }
  manager.CurrentSettings = SettingsData();
  manager.CurrentSettings->ShowTimer = true;
  manager.SaveSettings();
  EXPECT_EQ(mapsSaved, 2);
  // Reads the document back into CurrentSettings, so the value checked next has been through the
  // file.
  Await(manager.LoadSettings());
  EXPECT_TRUE(manager.CurrentSettings->ShowTimer);
  EXPECT_EQ(manager.GetSettingsFilename(), "settings.json");
  EXPECT_EQ(manager.GetSaveFilename(2), "savegamerelease2.json");
}

TEST_F(SaveManagerTest, ASaveThatCannotBeWrittenIsToldToThePlayerOnceAndPlayGoesOn) {
  std::vector<std::string> told;
  manager.hooks.showSaveFailed = [&](const std::string& document, const std::string&) { told.push_back(document); };
  // A file where the data directory should be: no document can be written.
  std::filesystem::remove_all(dataDir);
  ASSERT_TRUE(engine::Files::WriteAtomic(dataDir, "not a directory"));

  LogCapture log;
  manager.NewGame(0);
  manager.Save();
  ASSERT_TRUE(PumpUntil([&] { return !told.empty(); }));
  // Gives a second notice time to arrive before checking that two failed saves told the player
  // just once.
  Pump(20);
  EXPECT_EQ(told, std::vector<std::string>{Local("savegamerelease0.json")});
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not save " + Local("savegamerelease0.json") + ": "), 1);
  // The manager has to handle the failure of its own write, or it would be logged as the error of
  // a task without a listener.
  EXPECT_EQ(log.Count(LogLevel::Error, "nobody awaited"), 0);
  // The game in play is untouched.
  ASSERT_TRUE(manager.CurrentSave);
  EXPECT_EQ(manager.CurrentSaveSlot, 0);
}

// A file goes only if its name is one of our documents followed by ".tmp.", the id of a process
// that no longer runs, and a further number.
TEST_F(SaveManagerTest, StartUpRemovesOnlyTheStaleTemporaryFilesOfOurDocuments) {
  std::filesystem::create_directories(dataDir);
  // The test's own process id stands in for a writer that is still alive.
  const std::string ours = std::to_string(::getpid());
  // 999999999 is above any process id the system hands out, so that writer is gone.
  const std::vector<std::string> stale = {"settings.json.tmp.999999999.0", "savegamerelease1.json.tmp.999999999.12",
                                          "savegamerelease0.json.original.tmp.999999999.3"};
  const std::vector<std::string> kept = {
      "savegamerelease1.json",
      "savegamerelease1.json.tmp." + ours + ".4",  // a writer that still runs
      "notes.json.tmp.999999999.1",                // not one of our documents
      "savegamerelease1.json.tmp.abc.1",           // not the temporary pattern
      "savegamerelease1.json.tmp.999999999",       // nor this
      "savegamerelease1.json.corrupt",
  };
  for (const std::string& name : stale) ASSERT_TRUE(engine::Files::WriteAtomic(Local(name), "x"));
  for (const std::string& name : kept) ASSERT_TRUE(engine::Files::WriteAtomic(Local(name), "{}"));

  LogCapture log;
  // The stale files must be gone by the time the settings have loaded.
  Await(manager.LoadSettings());
  for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(Local(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(Local(name))) << name;
  // One line for each entry of stale.
  EXPECT_EQ(log.Count(LogLevel::Info, "left by a write that was interrupted"), 3);
}
