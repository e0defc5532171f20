#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Renderer;
class SpriteMask;
}  // namespace engine

// A lift whose base, platform and railing fit its length, its platform raised to its height, and
// whose mask shows the scissor arms between base and platform wherever the platform is.
class ScissorLift : public engine::Component {
 public:
  static constexpr float k_MinLength = 10.0f;
  static constexpr float k_MinHeight = 8.0f;
  static constexpr float k_MaxHeight = 100.0f;

  float length = 10.0f;
  float height = 8.0f;
  engine::Ref<engine::Renderer> topPlatform;
  engine::Ref<engine::Renderer> topRailing;
  engine::Ref<engine::Renderer> bottomPlatform;
  engine::Ref<engine::BoxCollider2D> topCollider;
  engine::Ref<engine::BoxCollider2D> bottomCollider;
  engine::Ref<engine::SpriteMask> mask;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Update() override;

  // The platform's height above the lift.
  float PlatformHeight() const;

 private:
  void size();
  void fitMask(float platformHeight);
};
