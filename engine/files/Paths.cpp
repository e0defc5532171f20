#include "engine/files/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/Files.h"

namespace engine {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_persistentDataPath;
std::optional<std::string> g_contentPath;

// Exactly one separator at the end: documents are named by appending their names to the path.
std::string withTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path != "/") path.push_back('/');
  return path;
}

std::string defaultPersistentDataPath() {
  if (char* pref = SDL_GetPrefPath("Velmora", "Velmora")) {
    std::string path(pref);
    SDL_free(pref);
    return withTrailingSeparator(std::move(path));
  }
  const char* home = std::getenv("HOME");
  std::string fallback = std::string(home && *home ? home : ".") + "/.local/share/Velmora/";
  Log::Warning("No preference path from SDL (" + std::string(SDL_GetError()) + "); using " + fallback);
  return fallback;
}

std::string defaultContentPath() {
  std::error_code error;
  const auto binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto beside = binary.parent_path() / "content";
    if (std::filesystem::is_directory(beside, error)) return beside.string();
  }
  return VELMORA_SOURCE_DIR "/content";
}

}  // namespace

std::string Paths::PersistentDataPath() {
  std::lock_guard lock(g_mutex);
  if (!g_persistentDataPath) {
    g_persistentDataPath = defaultPersistentDataPath();
    Files::CreateDirectories(*g_persistentDataPath);
  }
  return *g_persistentDataPath;
}

void Paths::SetPersistentDataPath(std::string path) {
  std::lock_guard lock(g_mutex);
  g_persistentDataPath = withTrailingSeparator(std::move(path));
  Files::CreateDirectories(*g_persistentDataPath);
}

std::string Paths::ContentPath() {
  std::lock_guard lock(g_mutex);
  if (!g_contentPath) g_contentPath = defaultContentPath();
  return *g_contentPath;
}

void Paths::SetContentPath(std::string path) {
  std::lock_guard lock(g_mutex);
  g_contentPath = std::move(path);
}

std::string Paths::ContentFile(std::string_view relative) {
  return ContentPath() + "/" + std::string(relative);
}

// The files read as they are, not through the asset catalogue (the cut-scene videos), lie in the
// content directory itself.
std::string Paths::StreamingAssetsPath() { return ContentPath(); }

}  // namespace engine
