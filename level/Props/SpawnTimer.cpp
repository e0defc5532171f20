/*
 * Spawns copies of a template at intervals while a room is active and takes them away again. Awake
 * ties the component to the room's events, whose handlers restart the timers and switch Update on
 * or off. Update runs down the delay, then the interval, and spawn() records the new copy in
 * spawnedObjects. Copies that touch the trigger, or are left when the room is exited, go through
 * deleteObject, which hides them at once and destroys them a moment later.
 */
#include "level/Props/SpawnTimer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/Triggers/RoomActivator.h"

ENGINE_REGISTER_COMPONENT(SpawnTimer);

void SpawnTimer::Fields(engine::FieldIO& io) {
  io.Field("timeBetweenSpawn", timeBetweenSpawn);
  io.Field("numberOfSpawns", numberOfSpawns);
  io.Field("delay", delay);
  io.Field("spawnObj", spawnObj);
  io.Field("spawnPos", spawnPos);
  io.Field("despawnParticles", despawnParticles);
}

void SpawnTimer::Awake() {
  if (!spawnPos) spawnPos = engine::Ref<engine::GameObject>(&gameObject());
  if (despawnParticles.valid()) {
    engine::GameObject* fx = engine::World::Instantiate(despawnParticles, transform().position(), 0.0f, &gameObject());
    if (fx) despawnSystem = engine::Ref<engine::ParticleSystem>(fx->GetComponent<engine::ParticleSystem>());
  }
  timer = timeBetweenSpawn;
  if (!spawnObj.valid()) engine::Log::Error("SpawnTimer has no object to spawn", this);
  if (auto* rooms = GetComponent<RoomActivator>()) {
    hasRoom_ = true;
    // The handlers hold a Ref instead of this, so an event raised after the spawner is gone finds
    // none and does nothing.
    engine::Ref<SpawnTimer> self(this);
    rooms->RoomEntered.Subscribe([self] {
      if (SpawnTimer* s = self.get()) s->OnRoomEntered();
    });
    rooms->RoomExited.Subscribe([self] {
      if (SpawnTimer* s = self.get()) s->OnRoomExited();
    });
  } else {
    engine::Log::Error("SpawnTimer has no RoomActivator on its object; it starts with the scene", this);
  }
}

void SpawnTimer::Start() {
  // Without a RoomActivator no room event will set up the timers, so it is done here.
  if (!hasRoom_) OnRoomEntered();
}

void SpawnTimer::OnRoomEntered() {
  // A full timer makes the first copy due as soon as the delay is over; with an interval of 2 s
  // the second follows about 2 s later.
  timer = timeBetweenSpawn;
  delayTimer = delay;
  SetEnabled(true);
}

void SpawnTimer::OnRoomExited() {
  SetEnabled(false);
  // deleteObject does not touch spawnedObjects, so the loop can walk the list and clear it
  // afterwards.
  for (const engine::Ref<engine::GameObject>& copy : spawnedObjects) deleteObject(copy);
  spawnedObjects.clear();
}

void SpawnTimer::Update() {
  if (delayTimer > 0.0f) {
    delayTimer -= engine::Time::deltaTime();
    return;
  }
  timer += engine::Time::deltaTime();
  if (timer < timeBetweenSpawn) return;
  spawn();
  timer = 0.0f;
  if (numberOfSpawns == -1) return;
  numSpawns += 1.0f;
  // With numberOfSpawns at 3 and a count starting from 0, the third spawn turns Update off.
  if (numSpawns >= static_cast<float>(numberOfSpawns)) SetEnabled(false);
}

void SpawnTimer::spawn() {
  pruneDead();
  if (!spawnObj.valid()) return;
  const engine::GameObject* at = spawnPos.get();
  const engine::Vector3 where = at ? at->transform().position() : transform().position();
  if (engine::GameObject* copy = engine::World::Instantiate(spawnObj, where, 0.0f, nullptr)) {
    spawnedObjects.emplace_back(copy);
  }
}

// Copies can go by other means (a hazard, a pick-up): those handles read as none.
void SpawnTimer::pruneDead() {
  std::erase_if(spawnedObjects, [](const engine::Ref<engine::GameObject>& g) { return !g; });
  std::erase_if(dying_, [](const engine::Ref<engine::GameObject>& g) { return !g; });
}

void SpawnTimer::OnTriggerEnter2D(engine::Collider2D& other) {
  // The collider may sit on a child of the copy, so both its own object and its body's object are
  // compared.
  engine::GameObject* a = &other.gameObject();
  engine::GameObject* b = &other.bodyObject();
  auto it = std::find_if(spawnedObjects.begin(), spawnedObjects.end(), [a, b](const engine::Ref<engine::GameObject>& g) {
    const engine::GameObject* copy = g.get();
    return copy && (copy == a || copy == b);
  });
  if (it == spawnedObjects.end()) return;
  // Taken by value because the erase below invalidates the iterator and the handle it points at.
  const engine::Ref<engine::GameObject> copy = *it;
  spawnedObjects.erase(it);
  if (engine::ParticleSystem* fx = despawnSystem.get()) {
    fx->transform().SetPosition(copy->transform().position());
    fx->Play();
  }
  deleteObject(copy);
}

void SpawnTimer::deleteObject(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* copy = object.get();
  if (!copy) return;
  copy->SetActive(false);
  dying_.push_back(object);
  // The handle is captured by value; if the copy goes by other means before the delay ends, it
  // reads as none and nothing is destroyed twice.
  Invoke("destroyCopy", k_DestroyDelaySeconds, [object] {
    if (engine::GameObject* g = object.get()) engine::World::Destroy(g);
  });
}

// The delayed destroys die with the spawner: what waits for one goes now.
void SpawnTimer::OnDestroy() {
  for (const engine::Ref<engine::GameObject>& g : dying_) {
    if (engine::GameObject* copy = g.get()) engine::World::Destroy(copy);
  }
  dying_.clear();
}
