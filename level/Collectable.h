#pragma once

#include <random>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine
class Hero;

// A bobbing pick-up that only plays feedback when a character touches it, then goes.
class Collectable : public engine::Component {
 public:
  std::string pickUpSound;
  engine::Template pickupParticles;  // may be empty
  engine::Ref<engine::GameObject> iconTransform;
  static constexpr float floatSpeed = 5.0f;
  static constexpr float floatAmplitude = 0.25f;
  float floatPhase = 0.0f;
  engine::Ref<Hero> hero;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  bool collected_ = false;
  std::mt19937 random_{std::random_device{}()};
};
