#include "engine/files/Preferences.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace engine {
namespace {

struct Store {
  std::string file;
  nlohmann::json values = nlohmann::json::object();
};

std::optional<Store> g_store;

// An unreadable or damaged file is kept aside so that the next Save cannot destroy it.
void keepAside(const std::string& file, const std::string& problem) {
  const std::string aside = file + ".corrupt";
  Log::Error("Preferences file " + file + " " + problem + "; starting with no preferences, the file is kept as " +
             aside);
  Files::Rename(file, aside);
}

Store load() {
  Store store;
  store.file = Paths::PersistentDataPath() + "preferences.json";
  const Files::ReadResult read = Files::Read(store.file);
  if (read.status == Files::ReadResult::Status::Missing) return store;
  if (read.status == Files::ReadResult::Status::Error) {
    keepAside(store.file, "cannot be read (" + read.error + ")");
    return store;
  }
  try {
    nlohmann::json parsed = nlohmann::json::parse(read.text);
    if (!parsed.is_object()) {
      keepAside(store.file, "is damaged (it does not hold a JSON object)");
      return store;
    }
    store.values = std::move(parsed);
  } catch (const nlohmann::json::parse_error& error) {
    keepAside(store.file, "is damaged (" + std::string(error.what()) + ")");
  }
  return store;
}

nlohmann::json& values() {
  if (!g_store) g_store = load();
  return g_store->values;
}

const nlohmann::json* find(const std::string& key) {
  const nlohmann::json& all = values();
  const auto it = all.find(key);
  return it == all.end() ? nullptr : &*it;
}

}  // namespace

void Preferences::SetInt(const std::string& key, int value) { values()[key] = value; }

int Preferences::GetInt(const std::string& key, int defaultValue) {
  const nlohmann::json* value = find(key);
  if (!value) return defaultValue;
  // A hand-edited file may hold integers that do not fit.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    return number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(number)
                                                                                 : defaultValue;
  }
  if (value->is_number_integer()) {
    const auto number = value->get<std::int64_t>();
    const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(number) : defaultValue;
  }
  return defaultValue;
}

void Preferences::SetFloat(const std::string& key, float value) { values()[key] = value; }

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  const nlohmann::json* value = find(key);
  return value && value->is_number_float() ? value->get<float>() : defaultValue;
}

void Preferences::SetString(const std::string& key, const std::string& value) { values()[key] = value; }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  const nlohmann::json* value = find(key);
  return value && value->is_string() ? value->get<std::string>() : defaultValue;
}

bool Preferences::HasKey(const std::string& key) { return find(key) != nullptr; }

void Preferences::DeleteKey(const std::string& key) { values().erase(key); }

void Preferences::DeleteAll() { values() = nlohmann::json::object(); }

bool Preferences::Save() {
  const nlohmann::json& all = values();
  std::string text;
  try {
    text = all.dump(2);
  } catch (const nlohmann::json::type_error& error) {
    Log::Error("Preferences hold text that is not valid UTF-8 (" + std::string(error.what()) +
               "); it is saved with replacement characters");
    text = all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return Files::WriteAtomic(g_store->file, text);
}

void Preferences::ReloadForTests() { g_store = load(); }

void Preferences::ResetForTests() { g_store.reset(); }

}  // namespace engine
