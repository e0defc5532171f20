/*
 * Resolves localized text in stages: the locale list fixes the available languages and the
 * fallback, a table request is served from a cache of tasks or starts a background read, and an
 * entry lookup tries the selected language before the fallback. Workers only read and parse;
 * logging and cache changes stay on the calling side. The cache holds tasks rather than finished
 * tables, so requests that arrive while a file is loading share that one load.
 */
#include "engine/locale/StringDatabase.h"

#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {

namespace {

// Table and locale names become path parts; nothing may climb out of the locales folder.
bool isSafeName(const std::string& name) {
  // Only the whole names "." and ".." are refused; "a..b" passes, because without a separator it
  // is still a single path part.
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

// Carries the worker's result back for logging. Both fields can be filled at once: a table with
// one bad entry arrives with its good entries and a problem.
struct LoadedTable {
  std::shared_ptr<const StringTable> table;
  std::string problem;
};

// Forgets a load whose engine went before it finished, so a later engine reads the table afresh
// instead of waiting on a task nobody will complete.
struct AbandonGuard {
  std::function<void()> onAbandoned;
  bool finished = false;
  // Runs when the coroutine frame holding the guard is destroyed, which is how a load that never
  // resumes is noticed.
  ~AbandonGuard() {
    if (!finished && onAbandoned) onAbandoned();
  }
};

// The parameters are taken by value because the coroutine frame must own them across the
// suspension.
Task<std::shared_ptr<const StringTable>> reportLoaded(Task<LoadedTable> pending, std::string name, std::string code,
                                                      std::function<void()> onAbandoned) {
  AbandonGuard guard{std::move(onAbandoned)};
  LoadedTable loaded = co_await pending;
  // Set only after the await has returned; from here on the cache entry stays, even if the table
  // is null.
  guard.finished = true;
  if (!loaded.problem.empty()) {
    Log::Warning("Localization: string table \"" + name + "\" for locale \"" + code + "\": " + loaded.problem);
  }
  co_return loaded.table;
}

}  // namespace

StringDatabase& StringDatabase::Instance() {
  static StringDatabase database;
  return database;
}

// Collects everything in locals and stores it only after the last check, so a failed read leaves
// the earlier languages and fallback in place.
bool StringDatabase::LoadLocales(LocalizationSettings& settings) {
  const std::string path = Paths::ContentFile("locales/locales.json");
  const std::optional<std::string> text = Files::ReadText(path);
  if (!text) {
    Log::Error("Localization: cannot read the locale list " + path);
    return false;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next check must
  // catch before the contents are used.
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("locales") || !root["locales"].is_array()) {
    Log::Error("Localization: the locale list " + path + " needs an object with a \"locales\" array");
    return false;
  }
  std::vector<Locale> locales;
  std::map<std::string, std::string> names;
  for (const nlohmann::json& item : root["locales"]) {
    if (!item.is_object() || !item.contains("code") || !item["code"].is_string() ||
        !isSafeName(item["code"].get<std::string>())) {
      Log::Warning("Localization: skipped a locale without a valid \"code\" in " + path);
      continue;
    }
    const std::string code = item["code"].get<std::string>();
    locales.push_back(Locale{code});
    names[code] = item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : code;
  }
  if (locales.empty()) {
    Log::Error("Localization: the locale list " + path + " names no locale");
    return false;
  }
  // The first listed locale is the default fallback. With "de" and "fr" listed and "en" wanted,
  // the result is "de" and a warning.
  std::string fallback = locales.front().code;
  if (root.contains("fallback") && root["fallback"].is_string()) {
    const std::string wanted = root["fallback"].get<std::string>();
    if (names.count(wanted)) {
      fallback = wanted;
    } else {
      Log::Warning("Localization: the fallback locale \"" + wanted + "\" is not in " + path + "; using \"" + fallback +
                   "\"");
    }
  }
  fallbackLocale_ = fallback;
  displayNames_ = std::move(names);
  settings.SetAvailableLocales(std::move(locales));
  return true;
}

std::string StringDatabase::LocaleDisplayName(const std::string& code) const {
  auto it = displayNames_.find(code);
  return it == displayNames_.end() ? code : it->second;
}

// A load that ends in null is cached too, so a missing file is read and reported once until the
// cache is cleared. Refused names are not cached and warn on each request.
Task<std::shared_ptr<const StringTable>> StringDatabase::GetTableAsync(std::string table, std::string localeCode) {
  auto key = std::make_pair(localeCode, table);
  if (auto it = tables_.find(key); it != tables_.end()) return it->second;
  if (!isSafeName(table) || !isSafeName(localeCode)) {
    Log::Warning("Localization: \"" + table + "\" in locale \"" + localeCode + "\" is not a valid table name");
    return Task<std::shared_ptr<const StringTable>>::FromResult(nullptr);
  }
  const std::string path = Paths::ContentFile("locales/" + localeCode + "/" + table + ".json");
  // Read and parse off the main thread; report on it.
  auto load = TaskScheduler::Get().RunInBackground([path, table, localeCode]() -> LoadedTable {
    LoadedTable loaded;
    const std::optional<std::string> text = Files::ReadText(path);
    if (!text) {
      loaded.problem = "cannot read " + path;
      return loaded;
    }
    std::string problem;
    // Parse can return a table and still fill problem, so the two results are passed on
    // independently.
    loaded.table = StringTable::Parse(*text, table, localeCode, problem);
    if (!problem.empty()) loaded.problem = path + ": " + problem;
    return loaded;
  });
  Task<std::shared_ptr<const StringTable>> task =
      reportLoaded(std::move(load), table, localeCode, [this, key] { tables_.erase(key); });
  // The callback above captured its own copy of key, so moving key into the map here does not
  // affect it.
  tables_.emplace(std::move(key), task);
  return task;
}

Task<std::string> StringDatabase::GetLocalizedStringAsync(std::string table, std::string entry,
                                                          std::vector<std::string> arguments) {
  const std::optional<Locale>& selected = LocalizationSettings::Instance().SelectedLocale();
  // Both codes are copied before the first await, so a language change during loading cannot mix
  // two languages within one request.
  const std::string code = selected ? selected->code : fallbackLocale_;
  const std::string fallback = fallbackLocale_;

  auto load = GetTableAsync(table, code);
  std::shared_ptr<const StringTable> strings = co_await load;
  const std::string* text = strings ? strings->Find(entry) : nullptr;
  // Declared outside the branch because text points into the table; the shared pointer must live
  // until Format has run.
  std::shared_ptr<const StringTable> fallbackStrings;
  // When the selected language is the fallback itself, a second lookup would search the same table
  // again.
  if (!text && code != fallback) {
    auto loadFallback = GetTableAsync(table, fallback);
    fallbackStrings = co_await loadFallback;
    text = fallbackStrings ? fallbackStrings->Find(entry) : nullptr;
  }
  if (!text) {
    Log::Warning("Localization: no entry \"" + entry + "\" in string table \"" + table + "\" for locale \"" + code +
                 "\"; showing the entry key");
    co_return entry;
  }
  co_return Format(*text, arguments);
}

// Makes a single pass, so braces inside an inserted argument are not expanded again. "{0} of {1}"
// with "3" and "10" gives "3 of 10".
std::string StringDatabase::Format(std::string_view pattern, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::string(pattern);
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      std::size_t j = i + 1;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
      // Needs one to six digits and a closing brace. The limit keeps std::stoul within range;
      // "{1234567}" stays as plain text.
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && j - i - 1 <= 6) {
        const std::size_t index = std::stoul(std::string(pattern.substr(i + 1, j - i - 1)));
        if (index < arguments.size()) {
          out += arguments[index];
        } else {
          Log::Warning("Localization: the text \"" + std::string(pattern) + "\" asks for argument " +
                       std::to_string(index) + " of " + std::to_string(arguments.size()));
          // An index past the end keeps its placeholder visible: "{2}" with two arguments is
          // copied as it stands.
          out.append(pattern.substr(i, j - i + 1));
        }
        i = j + 1;
        continue;
      }
    }
    // A brace that opens no placeholder is copied alone and scanning resumes right after it, so
    // "{{0}" with "x" gives "{x".
    out += pattern[i];
    ++i;
  }
  return out;
}

// Tables already handed out live on through their shared pointers; later requests read the files
// again.
void StringDatabase::ClearCache() { tables_.clear(); }

}  // namespace engine
