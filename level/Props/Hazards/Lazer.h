#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Gradient.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
class Renderer;
class Rigidbody2D;
}  // namespace engine

// An emitter that, once its room begins, warms up (a narrowing beam and a growing charge glow),
// then fires a deadly beam straight down until its room is left or it is switched off. The beam
// stops at the first thing in its mask; only the hero dies in it.
class Lazer : public engine::Component {
 public:
  static constexpr float warmupWidth = 1.0f;
  static constexpr float fireWidth = 0.3f;

  float warmupTime = 1.0f;
  float maxDistance = 50.0f;
  int collideMask = -1;  // all layers
  engine::Ref<engine::GameObject> endPoint;
  engine::Ref<engine::Renderer> chargeGradient;
  engine::Gradient warmupGradient;
  engine::Gradient fireGradient;
  engine::Ref<engine::ParticleSystem> warmupParticles;
  std::string warmupSound;
  std::string fireSound;
  std::string loopSound;

  float warmupTimer = 0.0f;
  bool activated = false;
  bool isDeadly = false;
  engine::Vector3 gradientStartScale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::ParticleSystem> endParticles;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::Rigidbody2D> endPointRigid;
  engine::EventInstance warmupSoundInstance;
  engine::EventInstance loopSoundInstance;
  engine::RaycastHit2D raycastHit;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  // Whether every required part was found when created; a laser missing one never runs.
  bool isSetUp() const { return setUp_; }

 private:
  void activate();
  void deactivate();
  void castBeam(bool kill);
  void warmupStep(float p);
  void startFiring();
  void setGlowScale(engine::Vector3 scale);

  bool setUp_ = false;
  bool warmupLook_ = false;  // the beam wears the warm-up colours
};
