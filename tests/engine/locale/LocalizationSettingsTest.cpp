/*
 * Tests how the language is chosen at start-up and how later changes are announced. FixedSelector
 * plays the part of a real selector: it gives a set answer and notes which locale was selected
 * when it was told. The available locales and the selectors are set before Initialize, which takes
 * the first answer that is on offer and otherwise the first available locale.
 */
#include "engine/locale/LocalizationSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"

using engine::Locale;
using engine::LocalizationSettings;

namespace {

class FixedSelector final : public engine::StartupLocaleSelector {
 public:
  explicit FixedSelector(std::optional<std::string> code) : code_(std::move(code)) {}
  std::optional<Locale> GetStartupLocale(const std::vector<Locale>&) override {
    ++asked;
    // An empty answer means that this selector does not decide, and the choice passes to the next
    // one in the chain.
    return code_ ? std::optional<Locale>(Locale{*code_}) : std::nullopt;
  }
  void PostInitialization(LocalizationSettings& settings) override {
    // Reads the locale from the settings, so the note also shows that the new selection is already
    // in place when the selectors are told.
    told.push_back(settings.SelectedLocale() ? settings.SelectedLocale()->code : "none");
  }
  int asked = 0;
  std::vector<std::string> told;

 private:
  std::optional<std::string> code_;
};

}  // namespace

TEST(LocalizationSettingsTest, TheFirstSelectorWithAnAvailableLocaleDecides) {
  struct Case {
    std::vector<std::optional<std::string>> answers;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{std::nullopt, std::string("fr")}, "fr"},
      {{std::string("xx"), std::string("de")}, "de"},  // an answer the game does not offer is passed over
      {{std::string("de"), std::string("fr")}, "de"},
      {{std::nullopt, std::nullopt}, "en"},  // nobody decides: the first available locale
      {{}, "en"},
  };
  for (const Case& c : cases) {
    LocalizationSettings settings;
    // The order matters: "en" stands first and so is the result when no selector decides.
    settings.SetAvailableLocales({{"en"}, {"fr"}, {"de"}});
    std::vector<std::shared_ptr<engine::StartupLocaleSelector>> chain;
    for (const auto& answer : c.answers) chain.push_back(std::make_shared<FixedSelector>(answer));
    settings.SetStartupSelectors(chain);
    settings.Initialize();
    ASSERT_TRUE(settings.IsInitialized());
    EXPECT_EQ(settings.SelectedLocale()->code, c.expected);
  }
}

TEST(LocalizationSettingsTest, SelectorsAreToldAfterInitialisingAndAfterEveryChange) {
  LocalizationSettings settings;
  settings.SetAvailableLocales({{"en"}, {"fr"}});
  auto selector = std::make_shared<FixedSelector>(std::nullopt);
  settings.SetStartupSelectors({selector});
  std::vector<std::string> changes;
  // Subscribed before Initialize, so the first selection, "en", is caught as a change as well.
  engine::Subscription subscription(settings.SelectedLocaleChanged(),
                                    std::function<void(const Locale&)>([&](const Locale& l) { changes.push_back(l.code); }));

  settings.Initialize();
  settings.SetSelectedLocale({"fr"});
  settings.SetSelectedLocale({"fr"});  // no change
  engine::LogCapture log;
  // A locale that is not on offer is logged as an error and the selection stays at "fr".
  settings.SetSelectedLocale({"ja"});
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"ja\" is not available"), 1);

  // "en" comes from Initialize and "fr" from the first change. Selecting "fr" again and asking for
  // "ja" tell nobody.
  EXPECT_EQ(selector->told, (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(settings.SelectedLocale()->code, "fr");
}
