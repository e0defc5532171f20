/*
 * Gives no start-up language, whatever locales are available.
 */
#include "foundation/Util/ConsoleLocaleSelector.h"

std::optional<engine::Locale> ConsoleLocaleSelector::GetStartupLocale(
    const std::vector<engine::Locale>& /*availableLocales*/) {
  return std::nullopt;
}
