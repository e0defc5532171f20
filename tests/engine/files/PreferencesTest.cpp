/*
 * Checks that saved settings come back with their types, that nothing reaches the disk before a
 * save, and that damaged or wrongly typed content falls back to defaults. The fixture points the
 * persistent data path at a fresh temporary directory. The tests then compare two views of the
 * same data: the getters after a reload, and the JSON file read directly. The settings are static
 * state shared between tests, so the fixture resets them before and after each one.
 */
#include "engine/files/Preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-prefs-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    Paths::SetPersistentDataPath(root + "/data");
    file = root + "/data/preferences.json";
    Preferences::ResetForTests();
  }
  void TearDown() override {
    Preferences::ResetForTests();
    std::filesystem::remove_all(root);
  }
  // A file that does not exist reads as JSON null, so a comparison fails normally instead of the
  // parser throwing on empty text.
  nlohmann::json Stored() const { return nlohmann::json::parse(Files::ReadText(file).value_or("null")); }

  std::string root;
  std::string file;
};

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
  Preferences::SetInt("count", -42);
  Preferences::SetFloat("volume", 0.1f);
  // A float without a fraction must be stored as 2.0, not 2, or it would return as an integer and
  // GetFloat would give the default.
  Preferences::SetFloat("whole", 2.0f);
  Preferences::SetString("selected-locale", "fr");
  Preferences::SetString("xml", "<map name=\"Grüße 🎮\"/>");
  Preferences::SetInt("gone", 1);
  Preferences::DeleteKey("gone");
  ASSERT_TRUE(Preferences::Save());

  Preferences::ReloadForTests();
  EXPECT_EQ(Preferences::GetInt("count"), -42);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Preferences::GetString("selected-locale"), "fr");
  EXPECT_EQ(Preferences::GetString("xml"), "<map name=\"Grüße 🎮\"/>");
  EXPECT_FALSE(Preferences::HasKey("gone"));

  const nlohmann::json stored = Stored();
  EXPECT_TRUE(stored["count"].is_number_integer());
  EXPECT_TRUE(stored["whole"].is_number_float());
  EXPECT_TRUE(stored["selected-locale"].is_string());

  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Save());
  Preferences::ReloadForTests();
  EXPECT_FALSE(Preferences::HasKey("count"));
  EXPECT_EQ(Stored(), nlohmann::json::object());
}

TEST_F(PreferencesTest, NothingIsWrittenBeforeSave) {
  Preferences::SetInt("kept", 1);
  ASSERT_TRUE(Preferences::Save());
  Preferences::SetInt("kept", 2);
  Preferences::SetString("unsaved", "x");
  Preferences::DeleteAll();
  EXPECT_EQ(Stored(), (nlohmann::json{{"kept", 1}}));

  Preferences::ReloadForTests();
  EXPECT_EQ(Preferences::GetInt("kept"), 1);
  EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(PreferencesTest, DamagedFileIsLoggedKeptAsideAndStartsEmpty) {
  const std::vector<std::string> damaged = {"{\"count\": 3", "[1, 2]", ""};
  for (const std::string& content : damaged) {
    ASSERT_TRUE(Files::WriteAtomic(file, content));
    Preferences::ResetForTests();
    LogCapture log;
    // The capture begins after the reset, so the one error it counts comes from this read, which
    // is what loads the file.
    EXPECT_EQ(Preferences::GetInt("count", 7), 7) << content;
    EXPECT_EQ(log.Count(LogLevel::Error, file), 1) << content;
    EXPECT_EQ(Files::ReadText(file + ".corrupt"), content);
    EXPECT_FALSE(Files::Exists(file));

    Preferences::SetInt("count", 4);
    ASSERT_TRUE(Preferences::Save());
    Preferences::ReloadForTests();
    EXPECT_EQ(Preferences::GetInt("count"), 4);
    EXPECT_EQ(Files::ReadText(file + ".corrupt"), content);
  }
}

TEST_F(PreferencesTest, ValueOfAnotherTypeReadsAsTheDefault) {
  ASSERT_TRUE(Files::WriteAtomic(
      file, R"({"int": 3, "float": 1.5, "whole": 2.0, "text": "x", "flag": true, "huge": 10000000000})"));
  EXPECT_EQ(Preferences::GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(Preferences::GetString("int", "d"), "d");
  EXPECT_EQ(Preferences::GetInt("float", -1), -1);
  EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
  EXPECT_EQ(Preferences::GetInt("text", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("text", -1.0f), -1.0f);
  EXPECT_EQ(Preferences::GetInt("flag", -1), -1);
  // 10000000000 is a JSON integer but lies above 2147483647, so it reads as the default rather
  // than being cut to 32 bits.
  EXPECT_EQ(Preferences::GetInt("huge", -1), -1);
  EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
  EXPECT_EQ(Preferences::GetInt("int", -1), 3);
  EXPECT_EQ(Preferences::GetFloat("float"), 1.5f);

  // Setting a key again gives it the new type; values it cannot read are kept as they were.
  Preferences::SetString("int", "now text");
  ASSERT_TRUE(Preferences::Save());
  EXPECT_EQ(Stored()["int"], "now text");
  EXPECT_EQ(Stored()["flag"], true);
}

}  // namespace
}  // namespace engine
