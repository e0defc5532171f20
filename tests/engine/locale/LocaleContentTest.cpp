#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/locale/StringTable.h"

namespace localetest {
namespace {

const std::vector<std::string> k_Tables = {"Level-Strings", "UI-Strings", "Skins-Strings", "Achievements-Strings"};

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
      std::snprintf(key, sizeof key, "%02d-%02d", world, level);
      EXPECT_NE(levels->Find(key), nullptr) << key;
    }
  }
  for (const char* skin : {"Normal", "BotOfGold", "Nos4Bot2", "Pixel", "ToxicAssembler", "GrapOTron", "Protovesk",
                           "TwinItMekra", "TarvoVolt"}) {
    for (const char* suffix : {"_Name", "_Desc", "_Req"}) {
      EXPECT_NE(skins->Find(std::string(skin) + suffix), nullptr) << skin << suffix;
    }
  }
  const std::vector<std::string> ids = {"SAVED_FIRST_BOT",
                                        "SAVED_ALL_BOTS_ANY_WORLD",
                                        "SAVED_HALF_BOTS",
                                        "SAVED_90PERCENT_BOTS",
                                        "SAVED_ALL_BOTS",
                                        "DIE_WITH_BOT",
                                        "MISSED_BOT_BOSS_LEVEL",
                                        "GRAPPLE_FIRST_BOLT",
                                        "GRAPPLE_MISS_100",
                                        "COMPLETED_FIRST_LEVEL",
                                        "COMPLETED_FIRST_FLOOR",
                                        "COMPLETED_SECOND_FLOOR",
                                        "COMPLETED_THIRD_FLOOR",
                                        "COMPLETED_FOURTH_FLOOR",
                                        "COMPLETED_FIFTH_FLOOR",
                                        "DEATHS_NONE_ANY_LEVEL",
                                        "DEATHS_NONE_ALL_BOSSES",
                                        "DEATHS_NONE_FIRST_BOSS",
                                        "DEATHS_NONE_SECOND_BOSS",
                                        "DEATHS_NONE_THIRD_BOSS",
                                        "DEATHS_NONE_FOURTH_BOSS",
                                        "DEATHS_NONE_FIFTH_BOSS",
                                        "DEATHS_NONE_HALF_LEVELS",
                                        "DEATHS_NONE_ALL_LEVELS",
                                        "DEATHS_10_ANY_LEVEL",
                                        "DEATHS_25_ANY_LEVEL",
                                        "DEATHS_100",
                                        "DEATHS_PIT",
                                        "DEATHS_CHAINSAW",
                                        "DEATHS_LASER",
                                        "DEATHS_HOTCOALS",
                                        "DEATHS_RIVETS",
                                        "DEATHS_FAN",
                                        "DEATHS_CRUSHERS",
                                        "DEATHS_BLOB",
                                        "DEATHS_DRONE",
                                        "DEATHS_PROXIMITY_MINE",
                                        "DEATHS_SEA_MINE",
                                        "DEATHS_FIRE",
                                        "DEATHS_ELECTRIC_ANCHOR",
                                        "DEATHS_MEKRA",
                                        "DEATHS_ALL_HAZARDS",
                                        "COMPLETED_THE_GAME",
                                        "COMPLETED_ALL_ACHIEVEMENTS"};
  for (const std::string& id : ids) {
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
