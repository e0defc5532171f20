#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The 32 named layers and which pairs of them collide. Box2D's filters have 16 bits, so the
// layers and the matrix are ours; every contact and query consults them.
class PhysicsLayers {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer or a number out of range.
  static std::string LayerToName(int layer);
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

  static bool GetIgnoreLayerCollision(int a, int b);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // The layers that layer collides with, one bit per layer.
  static std::uint32_t GetLayerCollisionMask(int layer);

  // Replaces names and matrix from a document: {"layers": [{"index", "name"}...], "ignore": [["A","B"]...]}.
  // Bad entries are logged and skipped; returns false when the document itself is unusable.
  static bool LoadFromJson(const nlohmann::json& document, std::string_view source);
  // Loads content/physics/layers.json.
  static bool LoadDefault();
  // Unnamed layers and a matrix in which everything collides.
  static void Reset();

 private:
  static std::array<std::string, LAYER_COUNT>& names();
  static std::array<std::uint32_t, LAYER_COUNT>& matrix();
};

}  // namespace engine
