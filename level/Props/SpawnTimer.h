#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
}  // namespace engine

// Keeps making copies of a template at a point while its room runs, and removes its own copies
// when they reach its trigger; leaving the room removes them all. It needs a RoomActivator and a
// trigger collider on its object.
class SpawnTimer : public engine::Component {
 public:
  static constexpr float k_DestroyDelaySeconds = 0.1f;

  float timeBetweenSpawn = 1.0f;
  int numberOfSpawns = -1;  // -1: no limit
  float delay = 0.0f;
  engine::Template spawnObj;
  engine::Ref<engine::GameObject> spawnPos;  // the spawner itself when none
  engine::Template despawnParticles;         // optional

  float timer = 0.0f;
  float delayTimer = 0.0f;
  float numSpawns = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> spawnedObjects;  // the live copies
  engine::Ref<engine::ParticleSystem> despawnSystem;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void OnRoomEntered();
  void OnRoomExited();

 private:
  void spawn();
  void deleteObject(const engine::Ref<engine::GameObject>& object);
  void pruneDead();

  bool hasRoom_ = false;
  // Copies put out of sight and waiting for their destroy.
  std::vector<engine::Ref<engine::GameObject>> dying_;
};
