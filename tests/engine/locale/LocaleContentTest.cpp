/*
 * Checks the string tables in the game's content: the English and French files must have the same
 * keys and no empty text, and the keys the game asks for must exist. Both tests load their tables
 * through readTable. The second test looks only at English, and it is the equal key lists proved
 * by the first that make its findings hold for French too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/locale/StringTable.h"
#include "foundation/Model/SaveIdNames.h"

namespace localetest {
namespace {

const std::vector<std::string> k_Tables = {"Level-Strings", "UI-Strings", "Skins-Strings", "Achievements-Strings"};

// Returns null when the file cannot be read, which the callers assert against. A parse problem is
// reported here with the path, without stopping the test.
std::shared_ptr<engine::StringTable> readTable(const std::string& table, const std::string& code) {
  const std::string path = engine::Paths::ContentFile("locales/" + code + "/" + table + ".json");
  const std::optional<std::string> text = engine::Files::ReadText(path);
  if (!text) return nullptr;
  std::string problem;
  auto parsed = engine::StringTable::Parse(*text, table, code, problem);
  EXPECT_EQ(problem, "") << path;
  return parsed;
}

TEST(LocaleContentTest, EveryTableHasTheSameKeysInEveryLanguage) {
  for (const std::string& table : k_Tables) {
    auto english = readTable(table, "en");
    auto french = readTable(table, "fr");
    ASSERT_TRUE(english && french) << table;
    EXPECT_EQ(english->Keys(), french->Keys()) << table;
    for (const std::string& key : english->Keys()) {
      EXPECT_FALSE(english->Find(key)->empty()) << table << "/" << key;
      EXPECT_FALSE(french->Find(key)->empty()) << table << "/" << key;
    }
  }
}

TEST(LocaleContentTest, TheGameFindsTheEntriesItAsksFor) {
  auto levels = readTable("Level-Strings", "en");
  auto skins = readTable("Skins-Strings", "en");
  auto achievements = readTable("Achievements-Strings", "en");
  auto ui = readTable("UI-Strings", "en");
  ASSERT_TRUE(levels && skins && achievements && ui);

  for (int world = 1; world <= 5; ++world) {
    for (int level = 1; level <= 6; ++level) {
      char key[8];
      // Keys run from "01-01" to "05-06". That is five characters and the terminator, which fits
      // the buffer of 8.
      std::snprintf(key, sizeof key, "%02d-%02d", world, level);
      EXPECT_NE(levels->Find(key), nullptr) << key;
    }
  }
  for (std::string_view skin : SaveIdNames::Skins()) {
    // A skin needs all three entries, so one called Red would need Red_Name, Red_Desc and Red_Req.
    for (const char* suffix : {"_Name", "_Desc", "_Req"}) {
      EXPECT_NE(skins->Find(std::string(skin) + suffix), nullptr) << skin << suffix;
    }
  }
  // Every achievement id the save knows by name.
  for (std::string_view name : SaveIdNames::Achievements()) {
    // A std::string_view cannot be joined to a literal with +, so the name is copied into a string
    // first.
    const std::string id(name);
    EXPECT_NE(achievements->Find(id + "_TITLE"), nullptr) << id;
    EXPECT_NE(achievements->Find(id + "_DESC"), nullptr) << id;
  }
  // The remapping screen labels its rows by action name.
  for (const char* action :
       {"Move_Horizontal", "Move_Vertical", "Pause", "Hook", "Aim_Horizontal", "Aim_Vertical", "Quick_Reset"}) {
    EXPECT_NE(ui->Find(action), nullptr) << action;
  }
}

}  // namespace
}  // namespace localetest
