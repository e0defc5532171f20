/*
 * Forwards each call defined here straight to the engine's preferences and keeps no state of its
 * own, so values are shared with any other code that uses those preferences.
 */
#include "foundation/FileSystem/CustomPlayerPrefs.h"

#include "engine/files/Preferences.h"

namespace Velmora {

// No key prefix is applied, so this is not limited to keys set through this class.
void CustomPlayerPrefs::DeleteAll() { engine::Preferences::DeleteAll(); }
void CustomPlayerPrefs::DeleteKey(const std::string& key) { engine::Preferences::DeleteKey(key); }
std::string CustomPlayerPrefs::GetString(const std::string& key) { return engine::Preferences::GetString(key); }
std::string CustomPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return engine::Preferences::GetString(key, defaultValue);
}
void CustomPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  engine::Preferences::SetString(key, value);
}
bool CustomPlayerPrefs::HasKey(const std::string& key) { return engine::Preferences::HasKey(key); }
void CustomPlayerPrefs::Save() { engine::Preferences::Save(); }

}  // namespace Velmora
