/*
 * Keeps the layer names and the collision matrix in process-wide statics and fills them from JSON.
 * Row a of the matrix has bit b set when the two layers collide, and changes are written to both
 * rows, so a lookup gives the same answer in either order. LoadDefault parses the content file and
 * hands it to LoadFromJson, which resets both tables, then stores names, then resolves the ignore
 * pairs through those names.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/Paths.h"

namespace engine {

std::array<std::string, PhysicsLayers::LAYER_COUNT>& PhysicsLayers::names() {
  static std::array<std::string, LAYER_COUNT> value{};
  return value;
}

// Filled on first use, so that everything collides even if no layer file was loaded.
std::array<std::uint32_t, PhysicsLayers::LAYER_COUNT>& PhysicsLayers::matrix() {
  static std::array<std::uint32_t, LAYER_COUNT> value = [] {
    std::array<std::uint32_t, LAYER_COUNT> all{};
    all.fill(ALL_LAYERS);
    return all;
  }();
  return value;
}

// The empty name has to be turned away first, since unnamed layers hold empty strings and would
// match it. If two layers share a name, the lower index is returned.
int PhysicsLayers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < LAYER_COUNT; ++i) {
    if (names()[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return {};
  return names()[static_cast<std::size_t>(layer)];
}

// Names for layers 1 and 3 give 2 + 8 = 10. An unknown name adds no bit, so a mask of unknown
// names alone is 0 and matches nothing.
std::uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> layerNames) {
  std::uint32_t mask = 0;
  for (auto n : layerNames) {
    int layer = NameToLayer(n);
    if (layer >= 0) {
      mask |= 1u << layer;
    } else {
      Log::Warning("PhysicsLayers: no layer is named \"" + std::string(n) + "\"");
    }
  }
  return mask;
}

// A layer out of range counts as ignored, so an object on such a layer collides with nothing.
bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) {
  if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return true;
  return (matrix()[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) {
    Log::Error("PhysicsLayers: layer pair (" + std::to_string(a) + ", " + std::to_string(b) + ") is out of range");
    return;
  }
  auto& m = matrix();
  if (ignore) {
    // For layers 2 and 5 this clears bit 5 in row 2 and bit 2 in row 5.
    m[static_cast<std::size_t>(a)] &= ~(1u << b);
    m[static_cast<std::size_t>(b)] &= ~(1u << a);
  } else {
    m[static_cast<std::size_t>(a)] |= 1u << b;
    m[static_cast<std::size_t>(b)] |= 1u << a;
  }
}

std::uint32_t PhysicsLayers::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return 0;
  return matrix()[static_cast<std::size_t>(layer)];
}

void PhysicsLayers::Reset() {
  for (auto& n : names()) n.clear();
  matrix().fill(ALL_LAYERS);
}

bool PhysicsLayers::LoadFromJson(const nlohmann::json& document, std::string_view source) {
  const std::string where(source);
  if (!document.is_object() || !document.contains("layers") || !document["layers"].is_array()) {
    Log::Error("PhysicsLayers: " + where + " has no \"layers\" list; layers left as they were");
    return false;
  }
  // Reset only once the document is known to be usable; from here on the old names and matrix are
  // gone, even if entries below are skipped.
  Reset();
  for (const auto& entry : document["layers"]) {
    if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer() ||
        !entry.contains("name") || !entry["name"].is_string()) {
      Log::Error("PhysicsLayers: " + where + ": a layer entry needs an integer \"index\" and a string \"name\": " +
                 entry.dump());
      continue;
    }
    // Read as 64 bits so that a large index fails the range check: 4294967296 cut to 32 bits would
    // pass as 0.
    auto index = entry["index"].get<std::int64_t>();
    if (index < 0 || index >= LAYER_COUNT) {
      Log::Error("PhysicsLayers: " + where + ": layer index " + std::to_string(index) + " is out of range");
      continue;
    }
    names()[static_cast<std::size_t>(index)] = entry["name"].get<std::string>();
  }
  if (document.contains("ignore")) {
    if (!document["ignore"].is_array()) {
      Log::Error("PhysicsLayers: " + where + ": \"ignore\" must be a list of name pairs");
      // Still a success, as the names are already in place.
      return true;
    }
    for (const auto& pair : document["ignore"]) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        Log::Error("PhysicsLayers: " + where + ": an ignore entry must be two layer names: " + pair.dump());
        continue;
      }
      int a = NameToLayer(pair[0].get<std::string>());
      int b = NameToLayer(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        Log::Error("PhysicsLayers: " + where + ": unknown layer in ignore entry " + pair.dump());
        continue;
      }
      IgnoreLayerCollision(a, b, true);
    }
  }
  return true;
}

bool PhysicsLayers::LoadDefault() {
  const std::string path = Paths::ContentFile("physics/layers.json");
  std::ifstream in(path);
  if (!in) {
    Log::Error("PhysicsLayers: cannot open " + path);
    return false;
  }
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded()) {
    Log::Error("PhysicsLayers: " + path + " is not valid JSON");
    return false;
  }
  return LoadFromJson(document, path);
}

}  // namespace engine
