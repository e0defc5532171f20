#pragma once

#include <string>

#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "level/Props/ProjectileVomit.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class KinematicSyncedTransform;

// A tipping bucket: once started it tips over, pours one shot straight down, rights itself and
// waits, for as long as the scene lasts. Its cycle runs on the physics-step tween clock, so the
// platform it tips stays in step with the hero standing on it.
class BigBucket : public ProjectileVomit {
 public:
  static constexpr float tippedAngle = 90.0f;
  static constexpr float lidOpenAngle = -15.0f;
  static constexpr float bucketFireTime = 0.25f;

  float delayBeforeActivate = 0.0f;
  bool activateOnStart = true;
  float timeToRotate = 1.5f;
  float waitTimeWhileDipped = 1.0f;
  float timeBetweenDrips = 2.0f;
  engine::Ref<KinematicSyncedTransform> bucketPlatform;
  engine::Ref<engine::GameObject> lid;
  std::string tipOverSound;
  engine::Sequence dripSeq;
  engine::Ref<engine::ParticleSystem> pourParticles;
  bool wasActivated = false;

  BigBucket();

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<BigBucket>& ops);

  void Start() override;
  void OnDestroy() override;

  void ActivateBigBucket();

 protected:
  engine::Vector2 getDirection() override;

 private:
  void tipOver();
  void pourEnd();
};
