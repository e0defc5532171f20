#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Renderer;
class SurfaceEffector2D;
}  // namespace engine
class Character;

// A belt: its surface effector's speed moves what lies on it, and a character on it is pushed
// along every physics step; its strips, rollers and colliders fit its length.
class Conveyor : public engine::Component {
 public:
  static constexpr float k_MinLength = 4.0f;
  static constexpr float characterSpeedFactor = 10.5f;

  float length = 20.0f;
  engine::Ref<engine::Renderer> topSprite;
  engine::Ref<engine::Renderer> bottomSprite;
  engine::Ref<engine::Renderer> leftSprite;
  engine::Ref<engine::Renderer> rightSprite;
  engine::Ref<engine::BoxCollider2D> triggerCollider;
  engine::Ref<engine::BoxCollider2D> collisionCollider;
  engine::Ref<engine::SurfaceEffector2D> effector;
  engine::Ref<Character> targetCharacter;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  float Speed() const;
  // Whether the strips are drawn mirrored (a belt running to the left).
  bool Mirrored() const;

 private:
  void size();
};
