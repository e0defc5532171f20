/*
 * Checks that a locale stored in the preferences is offered at start-up only if it is available,
 * and that choosing a locale stores it for the next start. The preferences are shared static
 * state, so the fixture points them at a fresh temporary folder and resets them around each test.
 * One test asks the selector directly; the other chooses a locale through the settings, reloads
 * the preferences and starts again.
 */
#include "foundation/Util/CustomPlayerPrefLocaleSelector.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/Paths.h"
#include "engine/files/Preferences.h"
#include "engine/locale/LocalizationSettings.h"
#include "foundation/Util/ConsoleLocaleSelector.h"

using engine::Locale;
using engine::Preferences;

class CustomPlayerPrefLocaleSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velmora-locale-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    engine::Paths::SetPersistentDataPath(root + "/files");
    Preferences::ResetForTests();
  }
  void TearDown() override {
    Preferences::ResetForTests();
    std::filesystem::remove_all(root);
  }

  // A start of the game: the stored choice first, then the console link, which never decides.
  std::string StartUp() {
    engine::LocalizationSettings settings;
    settings.SetAvailableLocales(available);
    settings.SetStartupSelectors({std::make_shared<Velmora::CustomPlayerPrefLocaleSelector>(),
                                  std::make_shared<ConsoleLocaleSelector>()});
    settings.Initialize();
    return settings.SelectedLocale()->code;
  }

  std::string root;
  const std::vector<Locale> available = {{"en"}, {"fr"}, {"pt-BR"}};
};

TEST_F(CustomPlayerPrefLocaleSelectorTest, OffersTheStoredLocaleOnlyWhenItIsAvailable) {
  Velmora::CustomPlayerPrefLocaleSelector selector;
  EXPECT_EQ(selector.PlayerPreferenceKey(), "selected-locale");
  struct Case {
    std::optional<std::string> stored;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"ja", std::nullopt},
      {"pt-BR", "pt-BR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<nothing>"));
    // Cleared for each case, so the first one really has no key and no value carries over from the
    // case before.
    Preferences::DeleteAll();
    if (c.stored) Preferences::SetString("selected-locale", *c.stored);
    const std::optional<Locale> startup = selector.GetStartupLocale(available);
    EXPECT_EQ(startup ? std::optional<std::string>(startup->code) : std::nullopt, c.expected);
  }
  EXPECT_FALSE(ConsoleLocaleSelector().GetStartupLocale(available).has_value());
}

TEST_F(CustomPlayerPrefLocaleSelectorTest, TheChosenLocaleCarriesOverToTheNextStart) {
  {
    engine::LocalizationSettings settings;
    settings.SetAvailableLocales(available);
    settings.SetStartupSelectors({std::make_shared<Velmora::CustomPlayerPrefLocaleSelector>()});
    settings.Initialize();
    // With nothing stored the selector offers no locale, and the settings still end up with one:
    // en, the first in the list.
    EXPECT_EQ(settings.SelectedLocale()->code, "en");
    settings.SetSelectedLocale({"fr"});
  }
  // Flushed at once: a restart that drops everything unsaved still finds it.
  Preferences::ReloadForTests();
  EXPECT_EQ(Preferences::GetString("selected-locale"), "fr");
  EXPECT_EQ(StartUp(), "fr");

  Velmora::CustomPlayerPrefLocaleSelector renamed;
  renamed.SetPlayerPreferenceKey("language");
  Preferences::SetString("language", "pt-BR");
  // selected-locale still holds fr here, so pt-BR can only have come from the renamed key.
  EXPECT_EQ(renamed.GetStartupLocale(available)->code, "pt-BR");
}
