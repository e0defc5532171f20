#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class Renderer;
struct Collision2D;
}  // namespace engine

// A mine that counts down when something of its layers comes near (its top pops up, its blast
// radius shows and grows, it shakes), then kills everything with health in the blast and lies
// dead until re-armed. One with a pop-up top is a proximity mine, one without a sea mine.
class ProximityMine : public engine::Component {
 public:
  float explodeRadius = 0.0f;
  float countdownTime = 0.0f;
  bool explodeOnCollide = false;
  engine::Vector2 explosionCenterOffset{};
  std::string explodeSound;
  std::string countdownSound;
  int activateLayers = 0;
  engine::Ref<engine::Renderer> explodeRadiusIndicator;
  engine::Template explodeParticlesTemplate;
  engine::Sprite activatedSprite;  // may be empty
  engine::Ref<engine::GameObject> movingTop;  // may be empty
  engine::Ref<engine::Collider2D> collide;  // the mine's own when unset
  engine::Ref<engine::GameObject> graphicsContainer;

  engine::Ref<engine::Renderer> sprite;  // the mine's own look, in the graphics container
  engine::Sprite startingSprite;
  engine::Sequence countDownSeq;
  bool isActivated = false;
  engine::Ref<engine::ParticleSystem> explodeParticles;
  engine::Vector3 startingTopPosition{};
  int originalLayer = 0;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<ProximityMine>& ops);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void ActivateProximityMine();
  void ResetProximityMine();
  // The name its kills are recorded under: a mine with a top is a proximity mine.
  std::string HazardName() const;

 private:
  void buildCountdown();
  void explode();
  void turnOff();
  void setIndicatorAlpha(float alpha);
};
