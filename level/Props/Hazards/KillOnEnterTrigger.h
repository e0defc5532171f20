#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Util/Constants.h"

namespace engine {
class AudioEventEmitter;
class Collider2D;
class GameObject;
}  // namespace engine
class Health;

// The base hazard trigger: whatever has health and enters dies. It names itself once (scene
// override, else its terrain material, else its sprite) and shows the level's contact effect for
// that name on every contact.
class KillOnEnterTrigger : public engine::Component {
 public:
  std::string overrideHazardID;
  std::string hazardMaterial;  // the hazard name in force
  engine::Ref<engine::Collider2D> collide;
  engine::Ref<engine::ParticleSystem> collideParticles;
  engine::ParticleSystem::EmitParams emitParams;
  engine::Ref<engine::AudioEventEmitter> soundEmitter;
  float lastSoundTime = 0.0f;
  int numParticles = 0;
  int collideWithLayers = Constants::MASK_HAZARD_COLLIDERS;

  static constexpr float soundCooldown = 0.3f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // The trigger-entry and trigger-exit steps, and the hurt.
  virtual void onTriggerEnter(engine::Collider2D& other);
  virtual void onTriggerExit(engine::Collider2D& other);
  virtual void attack(engine::Collider2D& other);

  // The kill path every hazard shares: the name goes to the game manager's last death record
  // (only when the victim is the hero), then the victim loses its whole current health.
  static void KillWithHazard(Health& victim, const std::string& hazardName);
  // Writes the name as the hero's last death hazard when the object is the hero.
  static void RecordHazardFor(const engine::GameObject& victim, const std::string& hazardName);
  // Terrain material name, else sprite name, else empty.
  static std::string HazardNameOf(const engine::GameObject& object);

 protected:
  // The contact effect: particles at the closest point of the hazard, a sound at most every 0.3 s.
  void emitParticles(engine::Collider2D& other);
  // The contact effect's set-up from the level's effects store.
  void setUpContactEffect();
};
