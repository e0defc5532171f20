#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/locale/Locale.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StartupLocaleSelector.h"

namespace Velmora {

// Remembers the player's language in the stored preferences and offers it at the next start.
class CustomPlayerPrefLocaleSelector final : public engine::StartupLocaleSelector {
 public:
  const std::string& PlayerPreferenceKey() const { return m_PlayerPreferenceKey; }
  void SetPlayerPreferenceKey(std::string key) { m_PlayerPreferenceKey = std::move(key); }

  // The available locale whose code is stored under the key; none when nothing (or "") is
  // stored or no available locale has that code.
  std::optional<engine::Locale> GetStartupLocale(const std::vector<engine::Locale>& availableLocales) override;
  // Once the localization has initialised, stores the selected locale's code and flushes the
  // preferences at once.
  void PostInitialization(engine::LocalizationSettings& settings) override;

 private:
  std::string m_PlayerPreferenceKey = "selected-locale";
};

}  // namespace Velmora
