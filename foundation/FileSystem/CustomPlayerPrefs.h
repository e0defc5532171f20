#pragma once

#include <string>

namespace Velmora {

// The stored preferences under the names the game's preference code expects. Nothing in the
// game calls it.
class CustomPlayerPrefs {
 public:
  static void DeleteAll();
  static void DeleteKey(const std::string& key);
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // Flushes the preferences to disk.
  static void Save();
  // The preferences are read on first use; there is nothing to load.
  static void Load() {}
};

}  // namespace Velmora
