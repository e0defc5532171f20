#include "foundation/Util/CustomPlayerPrefLocaleSelector.h"

#include "engine/files/Preferences.h"

namespace Velmora {

std::optional<engine::Locale> CustomPlayerPrefLocaleSelector::GetStartupLocale(
    const std::vector<engine::Locale>& availableLocales) {
  const std::string code = engine::Preferences::GetString(m_PlayerPreferenceKey);
  if (code.empty()) return std::nullopt;
  for (const engine::Locale& locale : availableLocales) {
    if (locale.code == code) return locale;
  }
  return std::nullopt;
}

// The game has no editing tool, so the running game is the only case there is.
void CustomPlayerPrefLocaleSelector::PostInitialization(engine::LocalizationSettings& settings) {
  if (!settings.IsInitialized()) return;
  const std::optional<engine::Locale>& selected = settings.SelectedLocale();
  if (!selected) return;
  engine::Preferences::SetString(m_PlayerPreferenceKey, selected->code);
  engine::Preferences::Save();
}

}  // namespace Velmora
