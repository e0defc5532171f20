/*
 * Builds, edits and reads 32-bit layer masks, turning names into numbers and back through two
 * replaceable static hooks. Names pass through layerNumberOf and numbers through layerBit. Both
 * warn about bad input, which then adds nothing to a mask, so a list with one bad entry still
 * yields the bits of the others.
 */
#include "foundation/Util/LayerMaskExtensions.h"

#include "engine/core/Log.h"

// These defaults make every name unknown and every layer nameless until the hooks are set.
std::function<int(std::string_view)> LayerMaskExtensions::layerNumberProvider = [](std::string_view) { return -1; };
std::function<std::string(int)> LayerMaskExtensions::layerNameProvider = [](int) { return std::string(); };

int LayerMaskExtensions::layerBit(int layer) {
  if (layer < 0 || layer > 31) {
    engine::Log::Warning("Layer mask: layer " + std::to_string(layer) + " is not one of the 32 layers; ignored");
    return 0;
  }
  // Shifted as unsigned so that layer 31 gives the sign bit without overflow.
  return static_cast<int>(1u << static_cast<unsigned>(layer));
}

int LayerMaskExtensions::layerNumberOf(std::string_view layerName) {
  int layer = layerNumberProvider ? layerNumberProvider(layerName) : -1;
  if (layer < 0) engine::Log::Warning("Layer mask: no layer is named \"" + std::string(layerName) + "\"");
  return layer;
}

bool LayerMaskExtensions::IncludesLayer(int mask, int layer) {
  int bit = layerBit(layer);
  // A rejected layer has bit 0, and or-ing 0 leaves any mask unchanged, so without the first test
  // it would count as included.
  return bit != 0 && (mask | bit) == mask;
}

bool LayerMaskExtensions::IncludesLayer(int mask, std::string_view layerName) {
  int layer = layerNumberOf(layerName);
  return layer >= 0 && IncludesLayer(mask, layer);
}

int LayerMaskExtensions::Create(const std::vector<std::string>& layerNames) { return NamesToMask(layerNames); }

int LayerMaskExtensions::Create(const std::vector<int>& layerNumbers) { return LayerNumbersToMask(layerNumbers); }

int LayerMaskExtensions::NamesToMask(const std::vector<std::string>& layerNames) {
  int mask = 0;
  for (const std::string& name : layerNames) {
    int layer = layerNumberOf(name);
    // Skipping -1 here avoids a second warning from layerBit for the same name.
    if (layer >= 0) mask |= layerBit(layer);
  }
  return mask;
}

int LayerMaskExtensions::LayerNumbersToMask(const std::vector<int>& layerNumbers) {
  int mask = 0;
  for (int layer : layerNumbers) mask |= layerBit(layer);
  return mask;
}

int LayerMaskExtensions::Inverse(int mask) { return ~mask; }

int LayerMaskExtensions::AddToMask(int mask, const std::vector<std::string>& layerNames) {
  return mask | NamesToMask(layerNames);
}

int LayerMaskExtensions::RemoveFromMask(int mask, const std::vector<std::string>& layerNames) {
  // Names that are not found contribute no bits, so they remove nothing.
  return mask & ~NamesToMask(layerNames);
}

int LayerMaskExtensions::RemoveFromMask(int mask, const std::vector<int>& layerNumbers) {
  return mask & ~LayerNumbersToMask(layerNumbers);
}

std::vector<std::string> LayerMaskExtensions::MaskToNames(int mask) {
  std::vector<std::string> names;
  for (int layer = 0; layer < 32; ++layer) {
    // Compared with 0 rather than tested for greater, because bit 31 makes the result negative.
    if ((mask & layerBit(layer)) == 0) continue;
    // Calling an empty std::function throws, hence the check.
    std::string name = layerNameProvider ? layerNameProvider(layer) : std::string();
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

std::string LayerMaskExtensions::MaskToString(int mask) { return MaskToString(mask, ", "); }

std::string LayerMaskExtensions::MaskToString(int mask, std::string_view delimiter) {
  std::string joined;
  for (const std::string& name : MaskToNames(mask)) {
    // An empty string marks the first name reliably, since MaskToNames returns no empty names.
    if (!joined.empty()) joined += delimiter;
    joined += name;
  }
  return joined;
}
