/*
 * Exercises the string database against a small English and French content folder: the locale
 * list, lookups with arguments and fallback, damaged input, shared reads and an engine that ends
 * during a read. Lookups return tasks that finish while engine frames run, so the tests go through
 * a helper that pumps frames and then takes the result. The database outlives each test, so its
 * cache is cleared before the locales are loaded and again before the folder is removed. A failed
 * lookup is expected to give back the entry's key and log a warning.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/locale/StringDatabase.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace localetest {
namespace {

using engine::LocalizationSettings;
using engine::StringDatabase;

// Runs the engine until the task is done; frames cost no real time, so it lets the worker reading
// the table have some, and gives up after a few seconds of it.
template <class T>
bool pump(engine::Engine& e, const engine::Task<T>& task) {
  for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
    e.Frame(1.0 / 60);
    if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the table is read on a worker
  }
  return task.IsDone();
}

// A content folder of our own, so the cases do not depend on the game's texts.
class StringDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTestDirectory("velmora-string-database");
    content_.emplace(dir_.string());
    // The gaps are deliberate: ONLY_ENGLISH and TOKEN have no French version, BROKEN holds a
    // number where a text belongs, and Damaged.json exists only in French and stops in the middle
    // of its object.
    write("locales/locales.json",
          R"({"fallback": "en", "locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Français"}]})");
    write("locales/en/UI-Strings.json",
          R"({"HELLO": "Hello", "FILE_SLOT": "File {0} of {1}", "ONLY_ENGLISH": "English only",
              "TOKEN": "Press {Pause} or {0}", "BROKEN": 7})");
    write("locales/fr/UI-Strings.json", R"({"HELLO": "Bonjour", "FILE_SLOT": "Fichier {0} sur {1}"})");
    write("locales/fr/Damaged.json", R"({"HELLO": )");
    StringDatabase::Instance().ClearCache();
    ASSERT_TRUE(StringDatabase::Instance().LoadLocales());
    LocalizationSettings::Instance().SetSelectedLocale({"en"});
  }
  void TearDown() override {
    // The cache is emptied while the test folder is still in place, and the content directory is
    // restored before that folder is deleted.
    StringDatabase::Instance().ClearCache();
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& relative, const std::string& text) {
    ASSERT_TRUE(engine::Files::CreateDirectories((dir_ / relative).parent_path().string()));
    ASSERT_TRUE(engine::Files::WriteAtomic((dir_ / relative).string(), text));
  }
  std::string lookUp(const std::string& table, const std::string& entry, std::vector<std::string> args = {}) {
    auto task = StringDatabase::Instance().GetLocalizedStringAsync(table, entry, std::move(args));
    // EXPECT rather than ASSERT, because ASSERT macros cannot be used in a function that returns a
    // value. The check on the next line therefore keeps Get from being called on an unfinished
    // task and returns a marker that matches no expected text.
    EXPECT_TRUE(pump(*engine_, task)) << table << "/" << entry;
    return task.IsDone() ? task.Get() : std::string("<not done>");
  }

  // Held by pointer so that a test can end the engine in the middle of a read and start another
  // one.
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
  testsupport::ScopedLocalization locales_;  // the tests select among their own locales
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::filesystem::path dir_;
};

TEST_F(StringDatabaseTest, LoadsTheLocaleList) {
  const auto& locales = LocalizationSettings::Instance().AvailableLocales();
  // An ASSERT, since the next check indexes the second element and must not run on a shorter list.
  ASSERT_EQ(locales.size(), 2u);
  EXPECT_EQ(locales[1].code, "fr");
  EXPECT_EQ(StringDatabase::Instance().FallbackLocaleCode(), "en");
  EXPECT_EQ(StringDatabase::Instance().LocaleDisplayName("fr"), "Français");
  // A code that is not in the list is shown as the code itself instead of an empty name.
  EXPECT_EQ(StringDatabase::Instance().LocaleDisplayName("xx"), "xx");
}

TEST_F(StringDatabaseTest, LooksUpInTheSelectedLocaleWithArguments) {
  struct Case {
    std::string locale, entry;
    std::vector<std::string> args;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"en", "HELLO", {}, "Hello"},
      {"fr", "HELLO", {}, "Bonjour"},
      {"en", "FILE_SLOT", {"2", "3"}, "File 2 of 3"},
      {"fr", "FILE_SLOT", {"2", "3"}, "Fichier 2 sur 3"},
      {"en", "FILE_SLOT", {}, "File {0} of {1}"},                  // no arguments: the text as written
      {"en", "TOKEN", {"<b>A</b>"}, "Press {Pause} or <b>A</b>"},  // action tokens are not arguments
      {"fr", "ONLY_ENGLISH", {}, "English only"},                  // the fallback language fills gaps
  };
  for (const Case& c : cases) {
    // The lookup takes no locale parameter, so the selection has to be made before each request.
    LocalizationSettings::Instance().SetSelectedLocale({c.locale});
    EXPECT_EQ(lookUp("UI-Strings", c.entry, c.args), c.expected) << c.locale << "/" << c.entry;
  }
}

TEST_F(StringDatabaseTest, AMissingArgumentStaysAsWrittenWithAWarning) {
  engine::LogCapture log;
  // Placeholders count from zero: {0} receives "2", while {1} has no value and is left in the
  // text. The warning names that index, 1.
  EXPECT_EQ(lookUp("UI-Strings", "FILE_SLOT", {"2"}), "File 2 of {1}");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "argument 1"), 1);
}

TEST_F(StringDatabaseTest, MissingOrDamagedInputGivesTheKeyAndNamesTheCulprit) {
  struct Case {
    std::string locale, table, entry, warning;
  };
  // The last case would lead back to the real English table if the name were joined into a path,
  // and HELLO would then give "Hello". Getting the key "HELLO" shows that the name is refused
  // before it is used that way.
  const std::vector<Case> cases = {
      {"en", "UI-Strings", "BROKEN", "the entry \"BROKEN\" is not a text"},
      {"en", "UI-Strings", "NOPE", "no entry \"NOPE\" in string table \"UI-Strings\""},
      {"en", "No-Such-Table", "HELLO", "string table \"No-Such-Table\" for locale \"en\""},
      {"fr", "Damaged", "HELLO", "not valid JSON"},
      {"en", "../en/UI-Strings", "HELLO", "not a valid table name"},
  };
  // The first case reads the table, so it is the one that hears about its damaged entry.
  for (const Case& c : cases) {
    LocalizationSettings::Instance().SetSelectedLocale({c.locale});
    // A fresh capture for each case keeps one case's warnings from satisfying the next. The count
    // is a minimum, so a lookup may log the same problem more than once.
    engine::LogCapture log;
    EXPECT_EQ(lookUp(c.table, c.entry), c.entry) << c.table;
    EXPECT_GE(log.Count(engine::LogLevel::Warning, c.warning), 1) << c.table << "/" << c.entry;
  }
}

TEST_F(StringDatabaseTest, ConcurrentLookupsShareOneTableAndADamagedListIsRefused) {
  // Both requests are made before any frame runs, so the second arrives while the first is
  // pending. Only the second is pumped, yet the first must be done as well and hold an equal
  // result.
  auto first = StringDatabase::Instance().GetTableAsync("UI-Strings", "en");
  auto second = StringDatabase::Instance().GetTableAsync("UI-Strings", "en");
  ASSERT_TRUE(pump(*engine_, second));
  ASSERT_TRUE(first.IsDone());
  EXPECT_EQ(first.Get(), second.Get());

  // This is valid JSON of the wrong shape: "locales" is a string where a list is needed.
  write("locales/locales.json", R"({"locales": "en"})");
  engine::LogCapture log;
  EXPECT_FALSE(StringDatabase::Instance().LoadLocales());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "locales.json"), 1);
  EXPECT_EQ(LocalizationSettings::Instance().AvailableLocales().size(), 2u);  // the old list stays
}

TEST_F(StringDatabaseTest, AnEngineThatEndsMidReadLeavesNoTableHalfLoaded) {
  auto abandoned = StringDatabase::Instance().GetLocalizedStringAsync("UI-Strings", "HELLO");
  // The old engine is destroyed explicitly first. Assigning a new one directly would construct it
  // while the old one was still alive.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();
  // If the interrupted read had left a pending table in the cache, this lookup would wait on it
  // until pump gave up. It has to finish under the new engine instead.
  EXPECT_EQ(lookUp("UI-Strings", "HELLO"), "Hello");
}

}  // namespace
}  // namespace localetest
