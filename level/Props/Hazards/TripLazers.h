#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Renderer;
}  // namespace engine

// A strip of trip lasers between two caps, sized from its length. The kill is done by the hazard
// trigger on the same strip.
class TripLazers : public engine::Component {
 public:
  static constexpr float minLength = 2.0f;

  float length = 6.0f;
  engine::Ref<engine::Renderer> leftCap;
  engine::Ref<engine::Renderer> rightCap;
  engine::Ref<engine::Renderer> lazerSprite;  // own
  engine::Ref<engine::BoxCollider2D> boxCollider;  // own

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Beam and collider take the length; the caps sit at its two ends.
  void Size();

 private:
  void show(bool on);
};
