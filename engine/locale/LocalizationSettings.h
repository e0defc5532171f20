#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/locale/Locale.h"
#include "engine/locale/StartupLocaleSelector.h"

namespace engine {

// The languages the game offers, the one selected, and the chain of selectors that picks it at
// start-up. Main thread only.
class LocalizationSettings {
 public:
  // The game's own settings.
  static LocalizationSettings& Instance();

  void SetAvailableLocales(std::vector<Locale> locales);
  const std::vector<Locale>& AvailableLocales() const { return available_; }
  // The available locale with that code, or none.
  std::optional<Locale> FindLocale(const std::string& code) const;

  // Consulted in order; the first available locale a selector gives wins.
  void SetStartupSelectors(std::vector<std::shared_ptr<StartupLocaleSelector>> selectors);
  const std::vector<std::shared_ptr<StartupLocaleSelector>>& StartupSelectors() const { return selectors_; }

  // Selects the startup locale through the chain (the first available locale when no selector
  // gives one), raises SelectedLocaleChanged when that is a change, then tells every selector
  // that initialisation has finished.
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  const std::optional<Locale>& SelectedLocale() const { return selected_; }
  // Selects an available locale, raises SelectedLocaleChanged and tells the selectors again.
  // A locale that is not available is refused with an error in the log.
  void SetSelectedLocale(const Locale& locale);
  Event<const Locale&>& SelectedLocaleChanged() { return selectedLocaleChanged_; }

 private:
  void notifySelectors();

  std::vector<Locale> available_;
  std::vector<std::shared_ptr<StartupLocaleSelector>> selectors_;
  std::optional<Locale> selected_;
  bool initialized_ = false;
  Event<const Locale&> selectedLocaleChanged_;
};

}  // namespace engine
