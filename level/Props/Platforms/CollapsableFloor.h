#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class Renderer;
}  // namespace engine

// A floor that cracks when the hero stands on it, breaks a moment later and grows back; it can
// set off the next floor of a chain as it breaks.
class CollapsableFloor : public engine::Component {
 public:
  static constexpr float k_MinLength = 2.0f;

  float length = 6.0f;
  float timeToBreak = 1.0f;
  float regenerateTime = 3.0f;
  engine::Ref<CollapsableFloor> chainCollapsableFloor;
  engine::Sprite crackedPlatform;
  std::string crackSound;
  std::string breakSound;
  engine::Ref<engine::ParticleSystem> breakParticles;
  bool didCrack = false;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

  void Crack();
  void Break();

 private:
  void size();
  void reset();
  void showSprite(const engine::Sprite& sprite);

  engine::Sprite fullPlatform;
  engine::Ref<engine::Renderer> sprite_;
  engine::Ref<engine::Collider2D> collider_;
  std::vector<engine::Renderer*> renderers_;
};
