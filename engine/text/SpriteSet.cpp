/*
 * Registers the type and searches its list in order, matching names exactly, case included.
 */
#include "engine/text/SpriteSet.h"

namespace engine {

ENGINE_REGISTER_DATA_ASSET(SpriteSet);

const SpriteGlyph* SpriteSet::Find(std::string_view name) const {
  for (const auto& s : sprites) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace engine
