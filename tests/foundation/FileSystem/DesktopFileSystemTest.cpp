/*
 * Drives two file stores against a real temporary directory and checks both what they return and
 * what lies on disk. Each test writes one settings document, reads it back, then damages the file
 * and expects an empty result plus one logged error. WriteFile hands back nothing to wait on here;
 * Await runs engine frames until a later query is done.
 */
#include "foundation/FileSystem/DesktopFileSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/LogCapture.h"
#include "foundation/FileSystem/DebugFileSystem.h"
#include "foundation/Model/SettingsData.h"
#include "tests/foundation/FileSystem/DocumentStoreFixture.h"

using engine::LogCapture;
using engine::LogLevel;

class DesktopFileSystemTest : public DocumentStoreFixture {
 protected:
  SettingsData Settings() const {
    SettingsData settings;
    settings.SFXVolume = 0.5f;
    settings.ShowTimer = true;
    return settings;
  }
};

TEST_F(DesktopFileSystemTest, KeepsTheJsonTextInAContainerFile) {
  Velmora::DesktopFileSystem store;
  const std::string path = dataDir + "/settings.sav";
  EXPECT_EQ(store.GetFullPath(store.BaseDirectory(), "settings" + store.FileExtension()), path);

  store.WriteFile(store.BaseDirectory(), "settings.sav", Settings());
  // The write above is not awaited, so a true answer shows that the query sees a write requested
  // before it. The direct disk read through Stored below relies on this wait.
  EXPECT_TRUE(Await(store.FileExists(store.BaseDirectory(), "settings.sav")));
  std::string json;
  std::string error;
  ASSERT_TRUE(Velmora::DesktopFileSystem::Unwrap(Stored(path), json, error)) << error;
  EXPECT_EQ(json, Settings().ToJson());
  EXPECT_EQ(Await(store.ReadFile<SettingsData>(store.BaseDirectory(), "settings.sav"))->ToJson(), Settings().ToJson());

  // A cut-short container reads as none, with the reason in the log.
  const std::string whole = Stored(path);
  ASSERT_TRUE(engine::Files::WriteAtomic(path, whole.substr(0, whole.size() - 3)));
  // Capture starts after the good read, so the count of 1 belongs to the damaged file.
  LogCapture log;
  EXPECT_FALSE(Await(store.ReadFile<SettingsData>(store.BaseDirectory(), "settings.sav")).has_value());
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load file at: " + path + " Exception:"), 1);

  store.DeleteFile(store.BaseDirectory(), "settings.sav");
  EXPECT_FALSE(Await(store.FileExists(store.BaseDirectory(), "settings.sav")));
}

TEST_F(DesktopFileSystemTest, DebugStoreWritesIndentedJson) {
  Velmora::DebugFileSystem store;
  const std::string path = dataDir + "/settings.json";
  store.WriteFile(store.BaseDirectory(), "settings" + store.FileExtension(), Settings());
  // No frame runs between WriteFile and this direct read, so the text must be on disk once
  // WriteFile returns.
  EXPECT_NE(Stored(path).find("\n  \"SFXVolume\": 0.5"), std::string::npos) << Stored(path);
  EXPECT_EQ(Await(store.ReadFile<SettingsData>(store.BaseDirectory(), "settings.json"))->ToJson(), Settings().ToJson());

  ASSERT_TRUE(engine::Files::WriteAtomic(path, "{\"SFXVolume\":"));
  LogCapture log;
  EXPECT_FALSE(Await(store.ReadFile<SettingsData>(store.BaseDirectory(), "settings.json")).has_value());
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to load file at: " + path + " Exception: "), 1);
}
