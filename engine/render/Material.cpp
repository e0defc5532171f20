/*
 * Looks up material properties by name in one map per value type, returning the caller's fallback
 * when the name is absent.
 */
#include "engine/render/Material.h"

namespace engine {

Color Material::GetColor(std::string_view property, Color fallback) const {
  // The map's transparent comparison lets the view be searched without building a string.
  auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

Vector2 Material::GetVector(std::string_view property, Vector2 fallback) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? fallback : it->second;
}

bool Material::HasProperty(std::string_view property) const {
  // A name set under any of the three types counts.
  return colors_.count(property) || floats_.count(property) || vectors_.count(property);
}

}  // namespace engine
