/*
 * Tests labels by exact match; an entry without labels matches nothing.
 */
#include "engine/assets/AssetEntry.h"

#include <algorithm>

namespace engine {

bool AssetEntry::HasLabel(const std::string& label) const {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace engine
