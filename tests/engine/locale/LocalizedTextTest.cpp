/*
 * Checks that a localized component keeps the text beside it in step with its entry, its arguments
 * and the selected locale. Each test writes small string tables into a temporary folder, then
 * changes the component or the locale and runs engine frames until the expected words appear.
 * Tables are read asynchronously, so a change is followed by waiting, with short real sleeps
 * between frames. The string database and the localization settings are process-wide singletons,
 * which is why the fixture clears and reloads them around every test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/locale/LocalizedText.h"
#include "engine/locale/StringDatabase.h"
#include "engine/text/Text.h"
#include "support/TestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace localetest {
namespace {

using engine::LocalizationSettings;

class LocalizedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTestDirectory("velmora-localized-text");
    content_.emplace(dir_.string());
    write("locales/locales.json", R"({"locales": [{"code": "en"}, {"code": "fr"}]})");
    write("locales/en/Level-Strings.json", R"({"01-02": "Conveyor Chaos", "COUNT": "{0} entries"})");
    write("locales/fr/Level-Strings.json", R"({"01-02": "Chaos des convoyeurs", "COUNT": "{0} participants"})");
    // Tables cached by an earlier test in the same process would otherwise answer instead of the
    // files just written. The locale list has to be loaded from the new folder before a locale is
    // selected from it.
    engine::StringDatabase::Instance().ClearCache();
    ASSERT_TRUE(engine::StringDatabase::Instance().LoadLocales());
    LocalizationSettings::Instance().SetSelectedLocale({"en"});
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the cached tables go first, then the content directory
    // override, and last the folder that both referred to.
    engine::StringDatabase::Instance().ClearCache();
    content_.reset();
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& relative, const std::string& text) {
    // ASSERT_TRUE needs a function returning void. On failure it leaves this helper only, so the
    // caller carries on with the test already marked as failed.
    ASSERT_TRUE(engine::Files::CreateDirectories((dir_ / relative).parent_path().string()));
    ASSERT_TRUE(engine::Files::WriteAtomic((dir_ / relative).string(), text));
  }
  // Frames until the text shows what is expected, letting the table reader run (or a few seconds pass).
  bool showsSoon(const engine::Text& text, const std::string& expected) {
    // With a sleep of 1 ms per unsuccessful round, 5000 rounds give the reader at least five
    // seconds of real time. The frame's 1/60 is only simulated time and would pass far too quickly
    // by itself.
    for (int i = 0; i < 5000 && text.text() != expected; ++i) {
      engine_.Frame(1.0 / 60);
      if (text.text() != expected) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return text.text() == expected;
  }
  // Frames until the table has been read, so any lookup waiting for it has had its chance to write.
  void waitForTable(const std::string& code) {
    auto table = engine::StringDatabase::Instance().GetTableAsync("Level-Strings", code);
    for (int i = 0; i < 5000 && !table.IsDone(); ++i) {
      engine_.Frame(1.0 / 60);
      if (!table.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(table.IsDone());
    // The table being done does not mean that a lookup waiting on it has resumed, so a few more
    // frames run before the caller checks that nothing was written.
    for (int i = 0; i < 5; ++i) engine_.Frame(1.0 / 60);
  }
  // Hands back both components: the Text as the result and the LocalizedText through the reference
  // to the caller's pointer. The Text is added first, so it is already on the object when the
  // localized component arrives.
  engine::Text* makeLabel(engine::LocalizedText*& localized) {
    engine::GameObject* label = engine::World::CreateGameObject("Level title");
    auto* text = label->AddComponent<engine::Text>();
    localized = label->AddComponent<engine::LocalizedText>();
    return text;
  }

  engine::Engine engine_;
  testsupport::ScopedLocalization locales_;  // the tests select among their own locales
  std::optional<testsupport::ScopedContentDirectory> content_;
  std::filesystem::path dir_;
};

TEST_F(LocalizedTextTest, FollowsTheEntryItsArgumentsAndTheSelectedLocale) {
  engine::LocalizedText* localized = nullptr;
  engine::Text* text = makeLabel(localized);
  std::vector<std::string> changes;
  // The callback holds a reference to changes, so the subscription is declared after the vector
  // and is destroyed before it.
  engine::Subscription watch(localized->StringChanged(), std::function<void(const std::string&)>(
                                                             [&](const std::string& s) { changes.push_back(s); }));

  localized->SetEntry("Level-Strings", "01-02");
  EXPECT_TRUE(showsSoon(*text, "Conveyor Chaos"));
  LocalizationSettings::Instance().SetSelectedLocale({"fr"});
  EXPECT_TRUE(showsSoon(*text, "Chaos des convoyeurs"));

  // The argument fills {0}, so the French "{0} participants" becomes "12 participants".
  // SetArguments below then replaces only the argument, and the later locale switch keeps 13 while
  // taking the English pattern.
  localized->SetStringReference({"Level-Strings", "COUNT", {"12"}});
  EXPECT_TRUE(showsSoon(*text, "12 participants"));
  localized->SetArguments({"13"});
  EXPECT_TRUE(showsSoon(*text, "13 participants"));
  LocalizationSettings::Instance().SetSelectedLocale({"en"});
  EXPECT_TRUE(showsSoon(*text, "13 entries"));
  EXPECT_EQ(localized->CurrentText(), "13 entries");
  EXPECT_EQ(changes.back(), "13 entries");
}

TEST_F(LocalizedTextTest, OnlyTheNewestLookupWritesAndADisabledTextCatchesUpWhenEnabled) {
  engine::LocalizedText* localized = nullptr;
  engine::Text* text = makeLabel(localized);
  // Two changes in the same frame, the second answered first: the first must not land after it.
  waitForTable("fr");
  localized->SetEntry("Level-Strings", "01-02");
  LocalizationSettings::Instance().SetSelectedLocale({"fr"});
  EXPECT_TRUE(showsSoon(*text, "Chaos des convoyeurs"));
  // Once the English table has arrived, the outdated first lookup has had its chance to write
  // "Conveyor Chaos", and the French text must still stand.
  waitForTable("en");
  EXPECT_EQ(text->text(), "Chaos des convoyeurs");

  localized->gameObject().SetActive(false);
  LocalizationSettings::Instance().SetSelectedLocale({"en"});
  // English is cached by now, so this mainly runs the extra frames in which an inactive component
  // could wrongly react to the locale change.
  waitForTable("en");
  EXPECT_EQ(text->text(), "Chaos des convoyeurs");
  localized->gameObject().SetActive(true);
  EXPECT_TRUE(showsSoon(*text, "Conveyor Chaos"));
}

TEST_F(LocalizedTextTest, DestroyedBeforeTheLookupEndsAndWithoutAText) {
  engine::LocalizedText* localized = nullptr;
  makeLabel(localized);
  // No frame runs between this request and the destroy, so the lookup is still under way when its
  // component goes.
  localized->SetEntry("Level-Strings", "01-02");
  engine::World::Destroy(&localized->gameObject());
  waitForTable("en");  // the lookup ends after its component: it must not touch it

  engine::GameObject* bare = engine::World::CreateGameObject("No text");
  auto* lonely = bare->AddComponent<engine::LocalizedText>();
  // The capture starts before SetEntry so that it covers the whole lookup. The exact count at the
  // end also shows that the many frames do not repeat the warning.
  engine::LogCapture log;
  lonely->SetEntry("Level-Strings", "01-02");
  for (int i = 0; i < 5000 && lonely->CurrentText().empty(); ++i) {
    engine_.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(lonely->CurrentText(), "Conveyor Chaos");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no Text on the object"), 1);
}

}  // namespace
}  // namespace localetest
