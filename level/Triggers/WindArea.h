#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class BoxCollider2D;
class ParticleSystem;
}  // namespace engine
class Character;

// A zone that pushes the character inside it along the wind, each axis up to the wind's target
// speed. Switched on and off with its component.
class WindArea : public engine::Component {
 public:
  static constexpr float particleDensity = 0.3f;

  engine::Vector2 windDirection{};  // the zone's own space; its length scales the push
  float acceleration = 100.0f;
  float targetSpeed = 20.0f;
  engine::Ref<engine::BoxCollider2D> areaBoxCollider;
  std::string activeSound;

  engine::Ref<engine::ParticleSystem> particles;
  engine::Ref<Character> targetCharacter;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<WindArea>& ops);

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ReverseWindDirection();
  void SetWindHorizontal(bool positiveDir);
  void SetWindVertical(bool positiveDir);

  // The wind in world space, its length kept.
  engine::Vector2 WorldWind() const;

 protected:
  virtual void setupParticles();
  void setDirection(engine::Vector2 direction);
  void switchOn(bool on);

  engine::EventInstance sound_;

 private:
  engine::Vector2 particleDirection_{};
  engine::TweenHandle reverseTween_;
  engine::Vector2 reverseTarget_{};
};
