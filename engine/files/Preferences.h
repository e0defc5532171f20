#pragma once

#include <string>

namespace engine {

// Stored key-value preferences: one JSON file, "preferences.json", in the persistent data
// directory, read on first use and written only by Save. Main thread only.
class Preferences {
 public:
  // A key holding a value of another type reads as the default.
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes every preference to disk atomically; false (and logged) when that failed.
  static bool Save();

  // Drops unsaved changes and reads the file again now, as a restart would.
  static void ReloadForTests();
  // Forgets everything held in memory; the next use reads the file under the current data path.
  static void ResetForTests();
};

}  // namespace engine
