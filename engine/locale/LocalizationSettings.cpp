/*
 * Holds the offered locales, the selected one and the selector chain in one shared object, built
 * on first use. Initialize picks the starting locale and SetSelectedLocale changes it later. Both
 * store the selection before raising the event, so listeners read the new locale, and both turn to
 * the selectors last.
 */
#include "engine/locale/LocalizationSettings.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

LocalizationSettings& LocalizationSettings::Instance() {
  static LocalizationSettings settings;
  return settings;
}

void LocalizationSettings::SetAvailableLocales(std::vector<Locale> locales) { available_ = std::move(locales); }

std::optional<Locale> LocalizationSettings::FindLocale(const std::string& code) const {
  for (const Locale& locale : available_) {
    if (locale.code == code) return locale;
  }
  return std::nullopt;
}

void LocalizationSettings::SetStartupSelectors(std::vector<std::shared_ptr<StartupLocaleSelector>> selectors) {
  selectors_ = std::move(selectors);
}

void LocalizationSettings::Initialize() {
  std::optional<Locale> chosen;
  for (const auto& selector : selectors_) {
    if (!selector) continue;
    std::optional<Locale> answer = selector->GetStartupLocale(available_);
    // A selector's answer counts only when the game offers that language.
    if (answer && FindLocale(answer->code)) {
      chosen = std::move(answer);
      break;
    }
  }
  // With "en" and "fr" on offer and a chain that answers only "de", the result is "en".
  if (!chosen && !available_.empty()) chosen = available_.front();
  if (!chosen) Log::Warning("Localization: no locales are available");
  // Compared before the move below empties chosen. Running Initialize again with the same outcome
  // raises no event, yet the selectors are still told.
  const bool changed = chosen != selected_;
  selected_ = std::move(chosen);
  initialized_ = true;
  if (changed && selected_) selectedLocaleChanged_.Invoke(*selected_);
  notifySelectors();
}

void LocalizationSettings::SetSelectedLocale(const Locale& locale) {
  if (!FindLocale(locale.code)) {
    Log::Error("Localization: the locale \"" + locale.code + "\" is not available");
    return;
  }
  if (selected_ == locale) return;
  selected_ = locale;
  selectedLocaleChanged_.Invoke(*selected_);
  // Before Initialize has run, a selection raises the event but leaves the selectors untold.
  if (initialized_) notifySelectors();
}

void LocalizationSettings::notifySelectors() {
  // A selector may change the chain while it is told; walk a copy.
  auto selectors = selectors_;
  for (const auto& selector : selectors) {
    if (selector) selector->PostInitialization(*this);
  }
}

}  // namespace engine
