#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SpriteRenderer;
}

// A blob shadow on the ground under its parent, fading and shrinking with the height above it.
class DynamicShadow : public engine::Component {
 public:
  static constexpr float k_CastRaise = 0.5f;
  static constexpr float k_CastRadius = 0.45f;
  static constexpr float k_CastDistance = 5.0f;

  float fadeHeight = 4.0f;  // 0..10
  std::uint32_t layer = 0;
  engine::Ref<engine::SpriteRenderer> sprite;
  engine::Vector3 originalScale{1.0f, 1.0f, 1.0f};
  float originalAlpha = 1.0f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // How much of the shadow shows at a height above the ground: 1 on it, 0 at fadeHeight and
  // above. A fade height of 0 or less shows it only right on the ground.
  static float Fade(float distance, float fadeHeight);
  // Casts and places the shadow now.
  void UpdateShadow();
};
