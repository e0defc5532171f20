/*
 * Keeps one process-wide table of loaders that outlives any single engine.
 */
#include "engine/assets/AssetLoaderRegistry.h"

#include <map>

namespace engine {
namespace {
// Built on first use, so loaders can register during static initialisation in whatever order that
// runs.
std::map<std::string, AssetLoaderRegistry::Kind, std::less<>>& kinds() {
  static std::map<std::string, AssetLoaderRegistry::Kind, std::less<>> k;
  return k;
}
}  // namespace

void AssetLoaderRegistry::add(std::string kind, Kind entry) { kinds().insert_or_assign(std::move(kind), std::move(entry)); }

void AssetLoaderRegistry::Unregister(std::string_view kind) {
  auto& k = kinds();
  if (auto it = k.find(kind); it != k.end()) k.erase(it);
}

// The pointer holds until that kind is unregistered.
const AssetLoaderRegistry::Kind* AssetLoaderRegistry::Find(std::string_view kind) {
  auto& k = kinds();
  auto it = k.find(kind);
  return it == k.end() ? nullptr : &it->second;
}

}  // namespace engine
