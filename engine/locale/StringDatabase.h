#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringTable.h"

namespace engine {

// Finds the game's texts: string tables under content/locales/<code>/<table>.json, read on a
// worker thread the first time they are asked for and kept afterwards. The languages come from
// content/locales/locales.json. Main thread only.
class StringDatabase {
 public:
  static StringDatabase& Instance();

  // Reads locales.json: makes its languages the available locales of the settings and
  // remembers the fallback language and the display names. False (logged) when unreadable.
  bool LoadLocales(LocalizationSettings& settings = LocalizationSettings::Instance());
  const std::string& FallbackLocaleCode() const { return fallbackLocale_; }
  // The language's own name ("Français"), or its code when unknown.
  std::string LocaleDisplayName(const std::string& code) const;

  // The table in that language; null (logged) when it is missing or damaged.
  Task<std::shared_ptr<const StringTable>> GetTableAsync(std::string table, std::string localeCode);
  // The entry's text in the selected language, then in the fallback language, with {0}, {1}...
  // replaced by the arguments. A missing entry gives the entry key itself, with a warning.
  Task<std::string> GetLocalizedStringAsync(std::string table, std::string entry,
                                            std::vector<std::string> arguments = {});

  // Replaces each {n} by the n-th argument. Other braces ({Pause}, the action tokens) stay as
  // they are; without arguments the text is left untouched.
  static std::string Format(std::string_view pattern, const std::vector<std::string>& arguments);

  // Forgets the tables read so far (content changed, or a test starts afresh).
  void ClearCache();

 private:
  std::map<std::pair<std::string, std::string>, Task<std::shared_ptr<const StringTable>>> tables_;
  std::map<std::string, std::string> displayNames_;
  std::string fallbackLocale_ = "en";
};

}  // namespace engine
