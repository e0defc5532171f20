#pragma once

#include <optional>
#include <vector>

#include "engine/locale/Locale.h"

namespace engine {

class LocalizationSettings;

// One link of the chain that picks the language at start-up. A selector that gives none leaves
// the choice to the next one.
class StartupLocaleSelector {
 public:
  virtual ~StartupLocaleSelector() = default;

  virtual std::optional<Locale> GetStartupLocale(const std::vector<Locale>& availableLocales) = 0;
  // Called once the localization has finished initialising, and again after every change of
  // the selected locale.
  virtual void PostInitialization(LocalizationSettings& /*settings*/) {}
};

}  // namespace engine
